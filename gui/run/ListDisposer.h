#pragma once

#include "run/ThreadStart.h"

#include <QPointer>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class QObject;
class QWidget;

namespace tesselmo::ui {

// Deletes objects that nothing on the window's thread uses any more, a list's old document
// above all, on a thread of its own, so that taking a large one apart never holds up the
// window.
//
// Contract:
// - Dispose returns at once, also while an earlier object is still being deleted: the
//   objects wait their turn on the one thread, first come first deleted. The object must
//   have no parent; it is detached from its thread, so it takes no events any more.
// - After each batch the thread hands the freed memory back to the system (where the C
//   library keeps it otherwise).
// - When the system gives no thread, the object is deleted at once on the caller's thread
//   instead, and the next Dispose tries the thread again. A list is never kept for later:
//   a system out of threads is often short of memory too, and a list held back could be
//   the largest thing the program holds.
// - Destroying the disposer deletes the objects still waiting and ends the thread.
// - A widget handed to HoldInputWhileDeleting takes no mouse or drag event while an object
//   handed over before it is still waiting or being deleted: the event waits until it is gone.
//   A text box keeps cursors of its last double or triple click and of a drag over it in
//   whatever document it showed, also after it was given another one, and drops or moves
//   them on the next such event; with the document taken apart on the other thread at that
//   moment, both threads would change the document's set of cursors at once. Only those
//   events touch the cursors left behind, so swapping documents never waits, and a click
//   waits only for a deletion still running.
class ListDisposer {
public:
    // start is read at each thread start, so it may be changed while the disposer lives.
    explicit ListDisposer(const JobStarter& start) : start_(start) {}
    ~ListDisposer();
    ListDisposer(const ListDisposer&) = delete;
    ListDisposer& operator=(const ListDisposer&) = delete;

    void Dispose(QObject* object);
    // For the box showing the documents handed over. The hold goes with the disposer.
    void HoldInputWhileDeleting(QWidget& viewport);
    // Returns once every object handed over so far is deleted.
    void WaitUntilDeleted();

private:
    void DeleteWaiting();
    // Deletes what is queued, the lock held on entry and let go on return.
    void DeleteQueued(std::unique_lock<std::mutex>& lock);

    const JobStarter& start_;
    // The thread is woken by a flag of its own, not by a stop token: a wait on a stop token
    // registers a stop callback, and in the C++ library of the Windows toolchain taking that
    // callback off again after a stop can sleep for ever (the library's semaphore misses its
    // wake-up on systems without a futex), which hung the window's destruction there.
    std::mutex lock_;
    std::condition_variable waiting_;
    std::deque<QObject*> objects_;
    // Handed over and not yet deleted: those waiting and the one being deleted.
    std::size_t undeleted_ = 0;
    std::condition_variable deleted_;
    QPointer<QObject> hold_;
    bool quit_ = false;
    // Declared last, so that it is joined before anything it uses goes.
    std::jthread thread_;
};

} // namespace tesselmo::ui
