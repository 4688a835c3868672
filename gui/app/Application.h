#pragma once

#include <QApplication>

namespace tesselmo::ui {

namespace detail {

// The command line the application object is given: the program's own path and nothing
// else. It is a base of Application so that it exists before QApplication, which keeps a
// reference to it for the whole run.
struct ProgramPathOnly {
    explicit ProgramPathOnly(char* programPath) : argv{programPath, nullptr} {}
    int argc = 1;
    char* argv[2];
};

} // namespace detail

// The application's title, which the error box shows: the name of the program file, and on
// Windows that name less its extension, so a copy named MyFolders.exe is "MyFolders" there
// and a copy named MyFolders is "MyFolders" on Linux, whose programs have no extension.
// "tesselmo" when the file cannot be told.
QString ProgramTitle(const QString& programFile);

// The application object. An exception that reaches the event dispatch from any handler
// is shown in the error box instead of ending the program; the event loop goes on. It also
// gives the program its title (ProgramTitle of the running program file), its icon and its
// desktop entry's name.
//
// The program reads no command line, and so Qt's own options (-reverse, -style,
// -stylesheet, -platform, -qwindowgeometry, ...) must not act either: only argv[0] reaches
// Qt. Settings from the environment, such as QT_QPA_PLATFORM, still apply.
class Application : private detail::ProgramPathOnly, public QApplication {
public:
    Application(int argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tesselmo::ui
