#include "app/ListEdit.h"

#include "app/ListDocumentLayout.h"
#include "app/LongLineWrap.h"
#include "run/InputGate.h"

#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

namespace tesselmo {

ListEdit::ListEdit(QWidget* parent) : QPlainTextEdit(parent) {}

ListEdit::~ListEdit() {
    if (deferring_)
        deferring_->Forget();
}

bool ListEdit::IsLongPaste(const QString& text) {
    if (text.size() < LongPaste)
        return false;
    return text.size() >= LongPasteCharacters || text.count(u'\n') + text.count(u'\r') >= LongPasteLines;
}

void ListEdit::insertFromMimeData(const QMimeData* source) {
    if (!takeLongPaste || dragWithin_ || !source || !source->hasText() || isReadOnly()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    if (!IsLongPaste(text)) {
        WrapAnywhereBeforeInserting(*this, text);
        BeginLayingOut(*document(), text.size());
        QPlainTextEdit::insertFromMimeData(source);
        Pasted();
        return;
    }
    // A drop holds an edit of the document open until this returns.
    QMetaObject::invokeMethod(
        this, [this, text = std::move(text)] { takeLongPaste(text); }, Qt::QueuedConnection);
}

void ListEdit::dropEvent(QDropEvent* event) {
    // A move within the list removes the dragged text in the same undo step.
    dragWithin_ = event->source() == this;
    QPlainTextEdit::dropEvent(event);
    dragWithin_ = false;
}

void ListEdit::LayOutLongLinesOf(QTextDocument& next, int caret, const std::function<void()>& put) {
    BeginLayingOut(next, next.characterCount());
    caretComing_ = caret;
    put();
    caretComing_ = -1;
    Pasted();
}

void ListEdit::Pasted() {
    pastedCaret_ = textCursor();
    if (gate_ && !deferring_->Pending())
        EndLayingOut(); // Qt asked for none of them.
}

// Nothing shorter than a sliced paragraph can hold one.
void ListEdit::BeginLayingOut(QTextDocument& document, qsizetype characters) {
    auto* layout = dynamic_cast<ListDocumentLayout*>(document.documentLayout());
    if (gate_ || !layout || characters < ListDocumentLayout::SlicedParagraph || !isVisible() ||
        lineWrapMode() != WidgetWidth)
        return;
    const QTextBlock top = firstVisibleBlock();
    topBlock_ = top.blockNumber();
    topLine_ = verticalScrollBar()->value() - top.firstLineNumber();
    deferring_ = layout;
    gate_ = std::make_unique<ui::InputGate>(*window(), [] {});
    viewport()->setUpdatesEnabled(false);
    // The caret's line is measured to the character by Qt's scrolling.
    layout->Defer(
        [this](const QTextBlock& block) {
            return block.contains(caretComing_ >= 0 ? caretComing_ : textCursor().position());
        },
        [this] { ShowLaidOut(); });
    connect(layout, &QObject::destroyed, this, [this] {
        if (gate_)
            EndLayingOut();
    });
}

// Qt's own paste measures what it shows with those lines laid out: the view goes back to where
// it stood and is measured again. That may ask for more lines, which are laid out in turn.
void ListEdit::ShowLaidOut() {
    if (!deferring_ || deferring_ != document()->documentLayout()) {
        // The list shows another document now: this one's lines are laid out when it is shown.
        if (deferring_)
            deferring_->Forget();
        EndLayingOut();
        return;
    }
    emit deferring_->documentSizeChanged(deferring_->documentSize());
    const QTextBlock top = document()->findBlockByNumber(topBlock_);
    if (top.isValid())
        verticalScrollBar()->setValue(top.firstLineNumber() + topLine_);
    // The scroll bar's value may have stood there already, for other line counts.
    QPlainTextEdit::scrollContentsBy(0, 0);
    const QTextCursor caret = textCursor();
    if (caret != pastedCaret_) {
        // The caret was put elsewhere since: Qt would have shown it from the paste's view.
        const QSignalBlocker quiet(this);
        setTextCursor(pastedCaret_);
        ensureCursorVisible();
        setTextCursor(caret);
    }
    ensureCursorVisible();
    if (!deferring_->Pending())
        EndLayingOut();
}

void ListEdit::EndLayingOut() {
    if (deferring_) {
        disconnect(deferring_, &QObject::destroyed, this, nullptr);
        deferring_->StopDeferring();
    }
    deferring_ = nullptr;
    viewport()->setUpdatesEnabled(true);
    viewport()->update();
    gate_.reset();
}

} // namespace tesselmo
