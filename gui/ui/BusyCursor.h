#pragma once

#include <QEvent>
#include <QObject>

namespace tesselmo::ui {

// Clicks, key presses and the like: what a user gives, as against painting and timers.
bool IsUserInput(QEvent::Type type);

// For a long piece of work on the one thread that also runs the windows: shows the busy
// cursor over the whole application while it lives. When it ends, however the scope is left
// (an exception included), the clicks and key presses that the user gave meanwhile are
// dropped instead of being delivered afterwards, so a click while busy never starts another
// command; then the previous cursor is given back. Other events (painting, timers) go on
// as usual.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace tesselmo::ui
