#pragma once

#include "window/ErrorBox.h"

#include <QObject>

#include <functional>

class QWidget;

namespace tesselmo::ui {

// Makes a click out of a widget's mouse events, for widgets without a clicked signal (a
// picture, an edit box): a left-button press on the widget followed by a left-button
// release over it. The widget handles the release itself first, so an edit box ends its
// selection before the click's handler, which may open a modal window, runs. Keyboard
// focus and typing are never clicks.
class ClickFilter : public QObject {
public:
    // Belongs to the widget and lives as long as it does.
    ClickFilter(QWidget& widget, std::function<void()> onClick);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& widget_;
    std::function<void()> onClick_;
    bool pressed_ = false;
};

// Runs a window's handler, guarded, on each click of the widget.
template <typename Window> void OnClick(QWidget& widget, Window* window, void (Window::*handler)()) {
    new ClickFilter(widget, [window, handler] { RunGuarded([&] { (window->*handler)(); }); });
}

} // namespace tesselmo::ui
