#include "app/ListHistory.h"

#include <QAbstractUndoItem>

#include <algorithm>
#include <utility>

namespace tesselmo {

struct ListHistory::Step {
    ListHistory* history;
    QPointer<QTextDocument> before;
    QPointer<QTextDocument> after;
    Caret undone;
    Caret done;
    // False once the history has let the step go; its items then do nothing, wherever they
    // are deleted.
    bool live = true;
};

// Either side of a swap in a document's own undo stack: undone, the old document comes back;
// redone, the new one. Each document's stack holds one, so the keys and the menu take the swap
// as they take any edit.
class ListHistory::StepItem : public QAbstractUndoItem {
public:
    explicit StepItem(std::shared_ptr<Step> step) : step_(std::move(step)) {}
    void undo() override {
        if (step_->live && !step_->history->arranging_)
            step_->history->Undo(*step_);
    }
    void redo() override {
        if (step_->live && !step_->history->arranging_)
            step_->history->Redo(*step_);
    }

protected:
    std::shared_ptr<Step> step_;
};

// The first undo step of the new document.
class ListHistory::UndoItem : public StepItem {
public:
    using StepItem::StepItem;
};

// The step's place in the old document's stack.
class ListHistory::RedoItem : public StepItem {
public:
    using StepItem::StepItem;
    // Deleted while the step lives, the old document has dropped its redo steps for an edit.
    ~RedoItem() override {
        if (step_->live)
            step_->history->Unreachable(*step_);
    }
};

ListHistory::ListHistory(QObject* parent, Show show, Dispose dispose)
    : QObject(parent), show_(std::move(show)), dispose_(std::move(dispose)) {}

ListHistory::~ListHistory() {
    for (const std::shared_ptr<Step>& step : steps_)
        step->live = false;
}

void ListHistory::Replaced(QTextDocument& before, QTextDocument& after, const Caret& undone,
                           const Caret& done) {
    // As an edit would; an undone step of this history goes with the documents after it.
    before.clearUndoRedoStacks(QTextDocument::RedoStack);
    if (documents_.empty() || documents_.back() != &before) {
        Forget(&before);
        documents_.push_back(&before);
    }
    documents_.push_back(&after);
    auto step = std::make_shared<Step>(Step{this, &before, &after, undone, done});
    steps_.push_back(step);
    // In the old document the step stands done, as the last edit before the new document;
    // bringing the old document back undoes it there, so its redo brings the new one.
    before.appendUndoItem(new RedoItem(step));
    after.appendUndoItem(new UndoItem(step));
}

void ListHistory::Forget(QTextDocument* keep) {
    for (const std::shared_ptr<Step>& step : steps_)
        step->live = false;
    steps_.clear();
    std::vector<QPointer<QTextDocument>> documents = std::exchange(documents_, {});
    for (const QPointer<QTextDocument>& document : documents) {
        if (document && document != keep)
            Drop(document);
    }
}

void ListHistory::Undo(Step& step) {
    Bring(step.before, &QTextDocument::undo, step.undone);
}

void ListHistory::Redo(Step& step) {
    Bring(step.after, &QTextDocument::redo, step.done);
}

void ListHistory::Bring(QTextDocument* document, void (QTextDocument::*move)(), const Caret& caret) {
    if (!document)
        return;
    // The document's own step back or forward lands on this swap's item again, which must then
    // leave it alone.
    arranging_ = true;
    (document->*move)();
    arranging_ = false;
    show_(*document, caret);
}

void ListHistory::Unreachable(Step& step) {
    const auto at = std::find_if(steps_.begin(), steps_.end(),
                                 [&](const std::shared_ptr<Step>& known) { return known.get() == &step; });
    if (at == steps_.end())
        return;
    const std::size_t index = static_cast<std::size_t>(at - steps_.begin());
    for (auto later = at; later != steps_.end(); ++later)
        (*later)->live = false;
    steps_.erase(at, steps_.end());
    // Documents [index + 1, end) came after the step.
    std::vector<QPointer<QTextDocument>> gone(documents_.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                                              documents_.end());
    documents_.resize(index + 1);
    for (const QPointer<QTextDocument>& document : gone) {
        if (document)
            Drop(document);
    }
    if (steps_.empty())
        documents_.clear();
}

void ListHistory::Drop(QTextDocument* document) {
    dispose_(document);
}

} // namespace tesselmo
