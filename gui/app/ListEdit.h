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

// The list's text box. A paste of many lines or of many characters, by key, menu, middle
// click or drop from elsewhere, goes to takeLongPaste instead of into the document: Qt puts
// text in a paragraph at a time on the window's thread, which for tens of megabytes of names
// holds the window for a minute, and even a few long lines take it about a second per 64
// million characters. It is handed over once the event that brought it has been handled, with the caret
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
    // So is a paste of this many characters, however few its lines: Qt puts 8 Mi characters
    // in in about 0.07 s, and more at about as much again per 8 Mi.
    static constexpr qsizetype LongPasteCharacters = 8 * 1024 * 1024;

    // True when a paste of text goes to takeLongPaste.
    static bool IsLongPaste(const QString& text);

    explicit ListEdit(QWidget* parent = nullptr);
    ~ListEdit() override;

    std::function<void(const QString& text)> takeLongPaste;

    // True while a paste's long lines are being laid out.
    bool LayingOut() const { return gate_ != nullptr; }

    // For a long paste taken in whole (or its redo): put has the list take next in place of
    // the document it shows, with the caret at caret. next's long paragraphs are laid out a
    // slice at a time as those of a paste Qt puts in, and the list is then shown from where
    // it stands now, as Qt's own paste shows it.
    void LayOutLongLinesOf(QTextDocument& next, int caret, const std::function<void()>& put);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Lays the long paragraphs of document out a slice at a time from here on, when it may
    // hold one: it takes that many characters.
    void BeginLayingOut(QTextDocument& document, qsizetype characters);
    void Pasted();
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
    // While a document is being put in, where its caret will be (the paragraph to lay out whole).
    int caretComing_ = -1;
};

} // namespace tesselmo
