/*
 * Filters events at the application object, so input is stopped before its target sees it,
 * whichever window it is meant for. IsUserInput decides what is stopped, and InWindow limits the
 * Escape callback to one window. The filter stays installed until the destructor has run one last
 * round of events.
 */
#include "run/InputGate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace tesselmo::ui {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    // Plain mouse moves and close requests are among what passes.
    default:
        return false;
    }
}

InputGate::InputGate(QWidget& window, std::function<void()> onEscape)
    : window_(window), onEscape_(std::move(onEscape)) {
    qApp->installEventFilter(this);
}

InputGate::~InputGate() {
    // Cleared first, so an Escape still queued is dropped without a callback; the filter must
    // outlast processEvents to drop the rest.
    onEscape_ = nullptr;
    QApplication::processEvents();
    qApp->removeEventFilter(this);
}

bool InputGate::InWindow(QObject* watched) const {
    // A key reaches the native window first and its widgets after that.
    if (auto* widget = qobject_cast<QWidget*>(watched))
        return widget->window() == &window_;
    if (auto* handle = qobject_cast<QWindow*>(watched))
        return handle == window_.windowHandle();
    return false;
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    if (!IsUserInput(event->type()))
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        onEscape_ && InWindow(watched))
        onEscape_();
    return true;
}

} // namespace tesselmo::ui
