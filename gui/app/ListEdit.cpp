#include "app/ListEdit.h"

#include "app/LongLineWrap.h"

#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>

namespace tesselmo {

ListEdit::ListEdit(QWidget* parent) : QPlainTextEdit(parent) {}

void ListEdit::insertFromMimeData(const QMimeData* source) {
    if (!takeLongPaste || dragWithin_ || !source || !source->hasText() || isReadOnly()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    if (text.size() < LongPaste || text.count(u'\n') + text.count(u'\r') < LongPasteLines) {
        WrapAnywhereBeforeInserting(*this, text);
        QPlainTextEdit::insertFromMimeData(source);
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

} // namespace tesselmo
