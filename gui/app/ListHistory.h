#pragma once

#include <QObject>
#include <QPointer>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <vector>

namespace tesselmo {

// Steps of the list's history that replace its whole document in one go (a long paste taken
// in off the window's thread), kept in the undo stacks of the documents themselves, so that
// Undo and Redo, by key or by menu, go through them as through any edit. The new document's
// first undo step brings the old document back, caret and view as they were before the step;
// the old document's next redo step brings the new one back. An edit of the old document
// after such an undo drops the new document and every later one, as an edit drops what it
// could have redone. The documents out of the list stay on the window's thread until they
// are dropped or Forget drops them all.
class ListHistory : public QObject {
public:
    // show puts a document into the list with the caret from anchor to position, the view kept
    // where it stands when keepView is set (else shown as a paste shows it); dispose takes a
    // document no step can reach.
    struct Caret {
        int anchor = 0;
        int position = 0;
        bool keepView = false;
    };
    using Show = std::function<void(QTextDocument& document, const Caret& caret)>;
    using Dispose = std::function<void(QTextDocument* document)>;

    ListHistory(QObject* parent, Show show, Dispose dispose);
    ~ListHistory() override;

    // after has taken the place of before in the list; undoing the step shows before with
    // the caret at undone, redoing it shows after with the caret at done. before's redo
    // steps go, as an edit's would.
    void Replaced(QTextDocument& before, QTextDocument& after, const Caret& undone, const Caret& done);

    // For a list that starts anew with nothing to undo: every document the history holds
    // goes, but keep, which the caller sees to.
    void Forget(QTextDocument* keep);

private:
    struct Step;
    class StepItem;
    class UndoItem;
    class RedoItem;

    void Undo(Step& step);
    void Redo(Step& step);
    // Shows document after its own undo or redo, with the caret at caret.
    void Bring(QTextDocument* document, void (QTextDocument::*move)(), const Caret& caret);
    // before of step lost its redo steps: the documents after it can no longer be reached.
    void Unreachable(Step& step);
    void Drop(QTextDocument* document);

    Show show_;
    Dispose dispose_;
    // Every document known to a step, the one in the list among them.
    std::vector<QPointer<QTextDocument>> documents_;
    std::vector<std::shared_ptr<Step>> steps_;
    // While a step brings its documents' stacks in line, their own items do nothing.
    bool arranging_ = false;
};

} // namespace tesselmo
