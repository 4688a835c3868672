#include "app/SystemClose.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <qt_windows.h>

#include <mutex>
#include <utility>

namespace tesselmo::ui {

namespace {

// Closes the window on the window's thread, for a request that arrives on another.
class CloseRelay : public QObject {
public:
    explicit CloseRelay(QWidget& window) : window_(&window) {}
    void CloseWindow() {
        if (window_)
            CloseAsTheSystemAsks(*window_);
    }

private:
    QPointer<QWidget> window_;
};

// The console's handler runs on a thread of its own. It reaches the window's thread through
// the relay, and only while the watch lives: events posted to the relay go with it.
std::mutex relayLock;
CloseRelay* relay = nullptr;
// Set once the watch ends, that is once the program is done with its window and its runs.
HANDLE finished = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
    {
        const std::scoped_lock lock(relayLock);
        if (!relay)
            return FALSE;
        QMetaObject::invokeMethod(
            relay, [target = relay] { target->CloseWindow(); }, Qt::QueuedConnection);
    }
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE; // the program goes on until the window has closed
    // After the console's close (and a logoff or shutdown, where they reach a console) the
    // system ends the process once this returns, and at the latest when its time is up.
    WaitForSingleObject(finished, INFINITE);
    return TRUE;
}

// The end of the session: the message is sent to each top-level window, and the system ends
// the process as soon as it has been answered. The answer is left to Qt, which then ends its
// event loop.
class SessionEnd : public QAbstractNativeEventFilter {
public:
    SessionEnd(CloseRelay& relay, std::function<void()> finishNow)
        : relay_(relay), finishNow_(std::move(finishNow)) {}

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_ENDSESSION || msg->wParam == FALSE || ended_)
            return false;
        ended_ = true;
        relay_.CloseWindow();
        if (finishNow_)
            finishNow_();
        return false;
    }

private:
    CloseRelay& relay_;
    std::function<void()> finishNow_;
    bool ended_ = false;
};

} // namespace

struct SystemClose::Watch {
    Watch(QWidget& window, std::function<void()> finishNow)
        : relay(window), session(relay, std::move(finishNow)) {}
    CloseRelay relay;
    SessionEnd session;
};

SystemClose::SystemClose(QWidget& mainWindow, std::function<void()> finishNow)
    : watch_(std::make_unique<Watch>(mainWindow, std::move(finishNow))) {
    QCoreApplication::instance()->installNativeEventFilter(&watch_->session);
    {
        const std::scoped_lock lock(relayLock);
        if (!finished)
            finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        else
            ResetEvent(finished);
        relay = &watch_->relay;
    }
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

SystemClose::~SystemClose() {
    {
        const std::scoped_lock lock(relayLock);
        relay = nullptr;
    }
    if (finished)
        SetEvent(finished);
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    QCoreApplication::instance()->removeNativeEventFilter(&watch_->session);
}

} // namespace tesselmo::ui
