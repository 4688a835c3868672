/*
 * Pushes a wait cursor onto Qt's override stack and pops it again, so nested ones pair up.
 */
#include "run/BusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace tesselmo::ui {

BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace tesselmo::ui
