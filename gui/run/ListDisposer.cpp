#include "run/ListDisposer.h"

#include "platform/FreedMemory.h"

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include <system_error>

namespace tesselmo::ui {

namespace {

// Holds the box's mouse and drag events back while a document it showed is being deleted.
class InputHold : public QObject {
public:
    InputHold(QWidget& viewport, ListDisposer& disposer) : QObject(&viewport), disposer_(disposer) {
        viewport.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove:
            // Only a move with the button down goes on from what the last clicks selected.
            if (!(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton))
                break;
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
            disposer_.WaitUntilDeleted();
            break;
        default:
            break;
        }
        return false;
    }

private:
    ListDisposer& disposer_;
};

} // namespace

ListDisposer::~ListDisposer() {
    delete hold_.data();
    if (!thread_.joinable())
        return;
    {
        const std::scoped_lock lock(lock_);
        quit_ = true;
    }
    waiting_.notify_one();
    thread_.join();
}

void ListDisposer::HoldInputWhileDeleting(QWidget& viewport) {
    hold_ = new InputHold(viewport, *this);
}

void ListDisposer::WaitUntilDeleted() {
    std::unique_lock lock(lock_);
    deleted_.wait(lock, [this] { return undeleted_ == 0; });
}

void ListDisposer::Dispose(QObject* object) {
    // Without a thread it takes no events, so it may be deleted from any one.
    object->moveToThread(nullptr);
    {
        const std::scoped_lock lock(lock_);
        objects_.push_back(object);
        ++undeleted_;
    }
    waiting_.notify_one();
    if (thread_.joinable())
        return;
    try {
        thread_ = start_(ThreadJob::Disposal, [this](std::stop_token) { DeleteWaiting(); });
    } catch (const std::system_error&) {
        // No thread: nothing else takes objects off the queue, so this one is alone there.
        std::unique_lock lock(lock_);
        DeleteQueued(lock);
    }
}

void ListDisposer::DeleteWaiting() {
    std::unique_lock lock(lock_);
    for (;;) {
        waiting_.wait(lock, [this] { return quit_ || !objects_.empty(); });
        if (objects_.empty())
            return; // told to quit, with nothing left to delete
        DeleteQueued(lock);
        lock.lock();
    }
}

void ListDisposer::DeleteQueued(std::unique_lock<std::mutex>& lock) {
    while (!objects_.empty()) {
        QObject* const object = objects_.front();
        objects_.pop_front();
        lock.unlock();
        delete object;
        lock.lock();
        if (--undeleted_ == 0)
            deleted_.notify_all();
    }
    lock.unlock();
    sys::ReturnFreedMemory();
}

} // namespace tesselmo::ui
