#include "app/SystemClose.h"

#include <QApplication>
#include <QWidget>

namespace tesselmo::ui {

void CloseAsTheSystemAsks(QWidget& mainWindow) {
    QWidget* closed = nullptr;
    while (QWidget* dialog = QApplication::activeModalWidget()) {
        // One that will not close keeps those it was opened over open too, and the window.
        if (dialog == closed || !dialog->close())
            return;
        closed = dialog;
    }
    mainWindow.close();
}

} // namespace tesselmo::ui
