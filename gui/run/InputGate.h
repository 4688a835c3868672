#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

class QWidget;

namespace tesselmo::ui {

// Clicks, key presses, drops and the like: what a user gives, as against painting and timers.
bool IsUserInput(QEvent::Type type);

// While it lives, no window of the program takes user input: every click, key press,
// wheel turn, drop and the like is dropped on arrival, so nothing can change a job in hand and
// nothing is delivered later. Painting, timers and the window system's close requests go
// on as usual. Escape pressed in the given window calls onEscape (and is dropped as well).
// Input still waiting to be delivered when it ends is dropped too, so a click given just
// before the end never starts another command.
class InputGate : public QObject {
public:
    InputGate(QWidget& window, std::function<void()> onEscape);
    ~InputGate() override;
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InWindow(QObject* watched) const;

    QWidget& window_;
    std::function<void()> onEscape_;
};

} // namespace tesselmo::ui
