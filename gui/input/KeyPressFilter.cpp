/*
 * Turns key presses and input-method commits into characters, hands them one by one to a callback
 * and swallows the event when one comes back null. TypedText works out a key's characters,
 * Discards asks the callback, and eventFilter joins the two. Other changes the callback makes to a
 * character are not passed on.
 */
#include "input/KeyPressFilter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

namespace tesselmo::ui {

QString TypedText(const QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete)
        return {};
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (!modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::AltModifier))
        return event.text();
    // Qt's codes from @ to _ run in ASCII order, so Ctrl+C gives 67 - 64 = 3.
    if (key >= Qt::Key_At && key <= Qt::Key_Underscore)
        return QString(QChar(key - Qt::Key_At));
    switch (key) {
    case Qt::Key_Backspace:
        return QString(QChar(127));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(u'\n'));
    case Qt::Key_Space:
        return QStringLiteral(" ");
    default:
        return {};
    }
}

KeyPressFilter::KeyPressFilter(QWidget& widget, std::function<void(QChar& key)> onKey)
    : QObject(&widget), widget_(widget), onKey_(std::move(onKey)) {
    widget.installEventFilter(this);
}

bool KeyPressFilter::Discards(const QString& text) {
    bool discard = false;
    RunGuarded([&] {
        // c is a copy, and discard outlives the guarded call, so a null met before an error still
        // counts.
        for (QChar c : text) {
            onKey_(c);
            if (c.isNull())
                discard = true;
        }
    });
    return discard;
}

bool KeyPressFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &widget_)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const QString text = TypedText(*static_cast<QKeyEvent*>(event));
        return !text.isEmpty() && Discards(text);
    }
    if (event->type() == QEvent::InputMethod)
        return Discards(static_cast<QInputMethodEvent*>(event)->commitString());
    return false;
}

} // namespace tesselmo::ui
