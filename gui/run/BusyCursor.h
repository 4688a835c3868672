#pragma once

namespace tesselmo::ui {

// Shows the busy cursor over the whole application while it lives, and gives the previous
// cursor back however the scope is left (an exception included).
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace tesselmo::ui
