#include "ui/Application.h"

#include "BuildSettings.h"
#include "ui/ErrorBox.h"
#include "ui/WindowStyle.h"

#include <QIcon>

#include <exception>

namespace tesselmo::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setWindowIcon(ProgramIcon());
    // Lets the desktop match the windows to the installed desktop entry and its icon.
    setDesktopFileName(QStringLiteral(TESSELMO_APP_ID));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace tesselmo::ui
