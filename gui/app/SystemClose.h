#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace tesselmo::ui {

// Takes the system's requests to end the program along the path a close of the main window
// takes: a run in hand stops after the lines in hand, its outcome is written, the window
// closes and the event loop ends, so the program exits with status 0 and leaves no line half
// made. A settings write in hand is never cut short: the request is acted on by the window's
// thread, between two of its events.
//
// - POSIX: SIGTERM (a logout or shutdown), SIGINT (Ctrl+C in the terminal the program was
//   started from) and SIGHUP (that terminal gone). The handler only writes a byte into a
//   pipe, which the window's thread watches. A signal that was ignored when the program
//   started (nohup) stays ignored, and calls a signal breaks off are taken up again.
// - Windows: the end of the session, after which the system ends the process as soon as it
//   has answered, so the run's work is finished before it answers; and a console's Ctrl+C,
//   Ctrl+Break and close, which the system hands over on a thread of its own: the close is
//   passed to the window's thread, and for the console's close, after which the system ends
//   the process, that thread waits until the program is done (within the time the system
//   gives).
//
// SIGKILL, TerminateProcess or a power cut cannot be caught: each thread of a run may then
// leave the one line it has in hand half made.
//
// There is one at a time. While it lives it holds these ways in; destroying it gives back
// what held them before, so it should outlive the window and everything the window runs.
class SystemClose {
public:
    // finishNow stops a run in hand and waits until its work has ended, for an end that the
    // system does not wait for.
    SystemClose(QWidget& mainWindow, std::function<void()> finishNow);
    ~SystemClose();
    SystemClose(const SystemClose&) = delete;
    SystemClose& operator=(const SystemClose&) = delete;

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

// What a request of the system to end the program does on the window's thread. Dialogs that
// wait for the user close first, innermost first, as their Cancel closes them: one of them
// would keep the program open after the main window had gone (the folder picker, which has
// no parent, above all). Then the main window closes.
void CloseAsTheSystemAsks(QWidget& mainWindow);

} // namespace tesselmo::ui
