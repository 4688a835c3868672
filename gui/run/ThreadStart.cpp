#include "run/ThreadStart.h"

#include <QString>
#include <QThread>
#include <QThreadPool>

#ifdef __linux__
#include <pthread.h>
#elif defined(_WIN32)
#include <qt_windows.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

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

std::jthread StartThread(ThreadJob, ThreadBody body) {
    return std::jthread([body = std::move(body)](std::stop_token stop) {
        NameThisThread(WorkerThreadName);
        body(std::move(stop));
    });
}

void KeepDrawingThreads() {
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = std::clamp(QThread::idealThreadCount(), 1, DrawingThreads);
    pool.setMaxThreadCount(threads);
    pool.setExpiryTimeout(-1);
    // Each task waits at the gate until all are handed out, so that none is done when the next
    // one comes and the pool starts a thread for every one.
    struct Gate {
        std::mutex lock;
        std::condition_variable opened;
        bool open = false;
    };
    const auto gate = std::make_shared<Gate>();
    for (int i = 0; i < threads; ++i)
        pool.start([gate] {
            std::unique_lock lock(gate->lock);
            gate->opened.wait(lock, [&] { return gate->open; });
        });
    {
        const std::scoped_lock lock(gate->lock);
        gate->open = true;
    }
    gate->opened.notify_all();
}

} // namespace tesselmo::ui
