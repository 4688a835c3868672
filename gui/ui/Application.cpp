#include "ui/Application.h"

#include "BuildSettings.h"
#include "ui/ErrorBox.h"
#include "ui/WindowStyle.h"

#include <QIcon>

namespace tesselmo::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setWindowIcon(ProgramIcon());
    // Lets the desktop match the windows to the installed desktop entry and its icon.
    setDesktopFileName(QString::fromLatin1(DesktopId));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace tesselmo::ui
