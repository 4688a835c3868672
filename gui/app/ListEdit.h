#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QTextCursor>

#include <functional>
#include <memory>

class QDropEvent;
class QMimeData;

namespace tesselmo {

class ListDocumentLayout;

namespace ui {
class InputGate;
}

// The list's text box. A paste of many lines, by key, menu, middle click or drop from
// elsewhere, goes to takeLongPaste instead of into the document: Qt puts text in a paragraph
// at a time on the window's thread, which for tens of megabytes of names holds the window for
// a minute. It is handed over once the event that brought it has been handled, with the caret
// and selection where the text goes. Fewer lines, however long, and text dragged within the
// list go in as Qt puts them (a paste that holds a line too long to wrap at words has the
// list wrap anywhere first): what a few long lines cost is Qt's layout of those in view,
// which a document put in whole costs no less. Those the paste has Qt look at are laid out
// a slice at a time from the event loop, the list unpainted and the window's input held
// meanwhile; then the list is shown as Qt's own paste shows it.
class ListEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    // A paste is long from this many characters and line ends on: Qt takes fewer lines in
    // about a tenth of a second.
    static constexpr qsizetype LongPaste = 128 * 1024;
    static constexpr qsizetype LongPasteLines = 8192;

    explicit ListEdit(QWidget* parent = nullptr);
    ~ListEdit() override;

    std::function<void(const QString& text)> takeLongPaste;

    // True while a paste's long lines are being laid out.
    bool LayingOut() const { return gate_ != nullptr; }

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;

private:
    void LayOutLongLinesLater(const QString& text);
    void ShowLaidOut();
    void EndLayingOut();

    bool dragWithin_ = false;
    QPointer<ListDocumentLayout> deferring_;
    std::unique_ptr<ui::InputGate> gate_;
    // Where the view stood before the paste: a paragraph's number and a line in it.
    int topBlock_ = 0;
    int topLine_ = 0;
    // Where the paste left the caret.
    QTextCursor pastedCaret_;
};

} // namespace tesselmo
