#include "ui/Application.h"

#include "ui/Accessibility.h"
#include "ui/ErrorBox.h"

namespace tesselmo::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    InstallAccessibility();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace tesselmo::ui
