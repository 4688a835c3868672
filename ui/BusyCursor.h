#pragma once

#include <QApplication>
#include <QCursor>

namespace tesselmo::ui {

// Shows the busy cursor over the whole application for as long as it lives, and gives the
// previous cursor back however the scope is left, an exception included.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace tesselmo::ui
