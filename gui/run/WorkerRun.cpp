#include "run/WorkerRun.h"

#include <QWidget>

#ifdef __linux__
#include <pthread.h>
#elif defined(_WIN32)
#include <qt_windows.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tesselmo::ui {

void NameThisThread(const char* name) {
#ifdef __linux__
    pthread_setname_np(pthread_self(), name);
#elif defined(_WIN32)
    // From Windows 10 on; older systems just leave the thread unnamed.
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto setDescription = reinterpret_cast<SetDescription>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (setDescription)
        setDescription(GetCurrentThread(), QString::fromUtf8(name).toStdWString().c_str());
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
    if (disposer_.joinable()) {
        {
            const std::scoped_lock lock(disposalLock_);
            disposerQuit_ = true;
        }
        disposalWaiting_.notify_one();
        disposer_.join();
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
    {
        const std::scoped_lock lock(disposalLock_);
        disposals_.push_back(object);
    }
    disposalWaiting_.notify_one();
    if (!disposer_.joinable())
        disposer_ = std::thread([this] { DisposeAll(); });
}

void WorkerRun::DisposeAll() {
    NameThisThread(WorkerThreadName);
    std::unique_lock lock(disposalLock_);
    for (;;) {
        disposalWaiting_.wait(lock, [this] { return disposerQuit_ || !disposals_.empty(); });
        if (disposals_.empty())
            return; // told to quit, with nothing left to delete
        while (!disposals_.empty()) {
            QObject* const object = disposals_.front();
            disposals_.pop_front();
            lock.unlock();
            delete object;
            lock.lock();
        }
#ifdef __GLIBC__
        // Otherwise a long list's memory stays in the allocator's free lists, held by the process.
        lock.unlock();
        malloc_trim(0);
        lock.lock();
#endif
    }
}

} // namespace tesselmo::ui
