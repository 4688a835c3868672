#include "run/ListDisposer.h"

#include <QObject>

#include <system_error>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tesselmo::ui {

namespace {

// Otherwise a long list's memory stays in the allocator's free lists, held by the process.
void GiveMemoryBack() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

ListDisposer::~ListDisposer() {
    if (!thread_.joinable())
        return;
    {
        const std::scoped_lock lock(lock_);
        quit_ = true;
    }
    waiting_.notify_one();
    thread_.join();
}

void ListDisposer::Dispose(QObject* object) {
    // Without a thread it takes no events, so it may be deleted from any one.
    object->moveToThread(nullptr);
    {
        const std::scoped_lock lock(lock_);
        objects_.push_back(object);
    }
    waiting_.notify_one();
    if (thread_.joinable())
        return;
    try {
        thread_ = start_(ThreadJob::Disposal, [this](std::stop_token) { DeleteWaiting(); });
    } catch (const std::system_error&) {
        // No thread: nothing else takes objects off the queue, so this one is alone there.
        std::unique_lock lock(lock_);
        while (!objects_.empty()) {
            QObject* const waiting = objects_.front();
            objects_.pop_front();
            lock.unlock();
            delete waiting;
            lock.lock();
        }
        lock.unlock();
        GiveMemoryBack();
    }
}

void ListDisposer::DeleteWaiting() {
    std::unique_lock lock(lock_);
    for (;;) {
        waiting_.wait(lock, [this] { return quit_ || !objects_.empty(); });
        if (objects_.empty())
            return; // told to quit, with nothing left to delete
        while (!objects_.empty()) {
            QObject* const object = objects_.front();
            objects_.pop_front();
            lock.unlock();
            delete object;
            lock.lock();
        }
        lock.unlock();
        GiveMemoryBack();
        lock.lock();
    }
}

} // namespace tesselmo::ui
