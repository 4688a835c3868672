#include "ui/WorkerRun.h"

#include <QWidget>

#ifdef __linux__
#include <pthread.h>
#endif

namespace tesselmo::ui {

void NameThisThread(const char* name) {
#ifdef __linux__
    pthread_setname_np(pthread_self(), name);
#else
    (void)name;
#endif
}

WorkerRun::~WorkerRun() {
    // Never the case from the event loop, which leaves a run only once it has ended.
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

bool WorkerRun::PutOffClose() {
    if (!busy_)
        return false;
    closePending_ = true;
    worker_.request_stop();
    return true;
}

void WorkerRun::Started() {
    busy_ = true;
    if (onRunning)
        onRunning(true);
}

void WorkerRun::Ended() {
    busy_ = false;
    if (onRunning)
        onRunning(false);
    if (closePending_) {
        closePending_ = false;
        // After the outcome has been written, whatever it is.
        QTimer::singleShot(0, &window_, [window = &window_] { window->close(); });
    }
}

void WorkerRun::DisposeOffThread(QObject* object) {
    // Without a thread it takes no events, so it may be deleted from any one.
    object->moveToThread(nullptr);
    if (disposer_.joinable())
        disposer_.join();
    disposer_ = std::jthread([object] {
        NameThisThread(WorkerThreadName);
        delete object;
    });
}

} // namespace tesselmo::ui
