#include "input/ClickFilter.h"

#include <QMouseEvent>
#include <QWidget>

namespace tesselmo::ui {

ClickFilter::ClickFilter(QWidget& widget, std::function<void()> onClick)
    : QObject(&widget), widget_(widget), onClick_(std::move(onClick)) {
    widget.installEventFilter(this);
}

bool ClickFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &widget_)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool click = pressed_ && mouse->button() == Qt::LeftButton &&
                           widget_.rect().contains(mouse->position().toPoint());
        pressed_ = false;
        if (click) {
            static_cast<QObject&>(widget_).event(event);
            onClick_();
            return true;
        }
    }
    return false;
}

} // namespace tesselmo::ui
