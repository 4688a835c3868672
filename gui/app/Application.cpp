#include "app/Application.h"

#include "BuildSettings.h"
#include "platform/FreedMemory.h"
#include "run/ThreadStart.h"
#include "window/Accessibility.h"
#include "window/ErrorBox.h"
#include "window/WindowStyle.h"

#include <QFileInfo>
#include <QIcon>

namespace tesselmo::ui {

namespace {

char* ProgramPath(int argc, char** argv) {
    static char unnamed[] = "tesselmo";
    return argc > 0 && argv && argv[0] ? argv[0] : unnamed;
}

} // namespace

QString ProgramTitle(const QString& programFile) {
    const QFileInfo file(programFile);
#ifdef _WIN32
    const QString title = file.completeBaseName();
#else
    const QString title = file.fileName();
#endif
    return title.isEmpty() ? QStringLiteral("tesselmo") : title;
}

Application::Application(int argc, char** argv)
    : detail::ProgramPathOnly(ProgramPath(argc, argv)),
      QApplication(ProgramPathOnly::argc, ProgramPathOnly::argv) {
    sys::KeepFreedMemoryReturnable();
    // The file as the system started it, not argv[0], which a caller may set at will. Qt's
    // own name would be argv[0] on Linux and cut at the first dot on Windows.
    setApplicationName(ProgramTitle(applicationFilePath()));
    setWindowIcon(ProgramIcon());
    // Lets the desktop match the windows to the installed desktop entry and its icon.
    setDesktopFileName(QString::fromLatin1(DesktopId));
    InstallAccessibility();
    KeepDrawingThreads();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace tesselmo::ui
