#include "run/WorkerRun.h"

#include <QWidget>

namespace tesselmo::ui {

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

void WorkerRun::FinishNow() {
    if (!worker_.joinable())
        return;
    worker_.request_stop();
    worker_.join();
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

} // namespace tesselmo::ui
