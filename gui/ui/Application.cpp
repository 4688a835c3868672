#include "ui/Application.h"

#include "ui/ErrorBox.h"

namespace tesselmo::ui {

namespace {

char* ProgramPath(int argc, char** argv) {
    static char unnamed[] = "tesselmo";
    return argc > 0 && argv && argv[0] ? argv[0] : unnamed;
}

} // namespace

Application::Application(int argc, char** argv)
    : detail::ProgramPathOnly(ProgramPath(argc, argv)),
      QApplication(ProgramPathOnly::argc, ProgramPathOnly::argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace tesselmo::ui
