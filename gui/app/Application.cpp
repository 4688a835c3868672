#include "app/Application.h"

#include "BuildSettings.h"
#include "window/Accessibility.h"
#include "window/ErrorBox.h"
#include "window/WindowStyle.h"

#include <QIcon>

namespace tesselmo::ui {

namespace {

char* ProgramPath(int argc, char** argv) {
    static char unnamed[] = "tesselmo";
    return argc > 0 && argv && argv[0] ? argv[0] : unnamed;
}

} // namespace

Application::Application(int argc, char** argv)
    : detail::ProgramPathOnly(ProgramPath(argc, argv)),
      QApplication(ProgramPathOnly::argc, ProgramPathOnly::argv) {
    // Windows takes the name from the executable file, which a user may rename.
    setApplicationName(QStringLiteral("tesselmo"));
    setWindowIcon(ProgramIcon());
    // Lets the desktop match the windows to the installed desktop entry and its icon.
    setDesktopFileName(QString::fromLatin1(DesktopId));
    InstallAccessibility();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace tesselmo::ui
