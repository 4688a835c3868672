#pragma once

#include <QApplication>

namespace tesselmo::ui {

// The application object. An exception that reaches the event dispatch from any handler
// is shown in the error box instead of ending the program; the event loop goes on. It also
// gives the program its icon and its desktop entry's name.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tesselmo::ui
