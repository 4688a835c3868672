#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QWidget;

namespace tesselmo::ui {

// An error that escaped a command: "title" is the application's title, "text" the error's
// message after the period rule. The default shows a modal critical message box with one
// OK button over the active window; tests replace it to capture what would be shown.
using ErrorBoxHandler = std::function<void(const QString& title, const QString& text)>;

void SetErrorBoxHandler(ErrorBoxHandler handler); // an empty handler restores the box

// The text of the box's button, asked each time a box is shown, so that it speaks the
// language in force; "OK" when none is set or it gives the empty text.
void SetErrorBoxButtonText(std::function<QString()> text);
void ShowErrorBox(const QString& message);

// A period is appended when the message's last character has a code above that of the
// period, so "done!" and "wait." stay as they are while "value" becomes "value.".
QString WithPeriod(const QString& message);

// Runs a handler; an exception that leaves it is shown in the error box and the program
// goes on. Whatever the handler did before the error stays done. A template, because the
// application object runs every event through it.
template <typename Handler> void RunGuarded(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown error"));
    }
}

// Connects a signal to a window's handler, which runs guarded as above.
template <typename Sender, typename Signal, typename Window>
void ConnectGuarded(Sender* sender, Signal signal, Window* window, void (Window::*handler)()) {
    QObject::connect(sender, signal, window,
                     [window, handler] { RunGuarded([&] { (window->*handler)(); }); });
}

} // namespace tesselmo::ui
