#include "run/ListDisposer.h"
#include "run/ThreadStart.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace tesselmo::ui {
namespace {

// Long enough that taking it apart is far slower than handing one event on.
std::unique_ptr<QTextDocument> ListDocument(int lines) {
    QStringList names;
    names.reserve(lines);
    for (int i = 0; i < lines; ++i)
        names << QStringLiteral("folder name %1").arg(i);
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    document->setPlainText(names.join(u'\n'));
    return document;
}

// Runs a function on every event of a few kinds that reaches the object it watches.
class Watch : public QObject {
public:
    Watch(QObject& target, std::function<void()> seen) : seen_(std::move(seen)) {
        target.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            seen_();
        return false;
    }

private:
    std::function<void()> seen_;
};

// A disposal thread that starts deleting only once the gate is opened.
struct Gate {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;

    void Open() {
        const std::scoped_lock hold(lock);
        open = true;
        opened.notify_all();
    }
    void Pass() {
        std::unique_lock hold(lock);
        opened.wait(hold, [this] { return open; });
    }
};

class ListDisposerTest : public ::testing::Test {
protected:
    void SetUp() override {
        box.resize(400, 300);
        box.setDocument(Adopted(ListDocument(20000)));
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }

    QTextDocument* Adopted(std::unique_ptr<QTextDocument> document) {
        document->setParent(&box);
        return document.release();
    }

    // Shows a new document and hands the old one over, as the window's list does.
    QPointer<QTextDocument> Swap(ListDisposer& disposer, int lines) {
        const QPointer<QTextDocument> old = box.document();
        box.setDocument(Adopted(ListDocument(lines)));
        old->setParent(nullptr);
        disposer.Dispose(old.data());
        return old;
    }

    // On the first word of the list, where a double click selects it.
    QPoint FirstWord() const {
        QTextCursor at(box.document());
        at.setPosition(2);
        return box.cursorRect(at).center();
    }

    void DoubleClickFirstWord() { QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, FirstWord()); }

    QPlainTextEdit box;
};

// The box keeps the cursor of its last double click in the document it showed, and the next
// double click drops it. The event must not reach the box before that document is gone.
TEST_F(ListDisposerTest, AClickReachesTheBoxOnlyOnceTheOldDocumentIsGone) {
    Gate gate;
    const JobStarter start = [&gate](ThreadJob, ThreadBody body) {
        return std::jthread([&gate, body = std::move(body)](std::stop_token stop) {
            gate.Pass();
            body(std::move(stop));
        });
    };
    std::atomic<bool> oldGone = false;
    std::atomic<int> reachedBox = 0;
    std::atomic<int> reachedBoxWhileOldLived = 0;
    // Filters run last installed first: this one runs just before the box.
    Watch atBox(*box.viewport(), [&] {
        ++reachedBox;
        if (!oldGone)
            ++reachedBoxWhileOldLived;
    });
    ListDisposer disposer(start);
    disposer.HoldInputWhileDeleting(*box.viewport());

    DoubleClickFirstWord();
    ASSERT_TRUE(box.textCursor().hasSelection());
    const QPointer<QTextDocument> old = Swap(disposer, 100);
    // Without a receiver it runs where the document goes, on the disposal thread.
    QObject::connect(old.data(), &QObject::destroyed, [&oldGone] { oldGone = true; });
    reachedBox = 0;
    reachedBoxWhileOldLived = 0;
    // This one runs first: the deletion starts only once the next click is under way.
    Watch first(*box.viewport(), [&gate] { gate.Open(); });
    DoubleClickFirstWord();

    EXPECT_GT(reachedBox, 0);
    EXPECT_EQ(reachedBoxWhileOldLived, 0);
    EXPECT_TRUE(oldGone);
    // The double click was the box's as always: it selected the word in the new list.
    EXPECT_EQ(box.textCursor().selectedText(), QStringLiteral("folder"));
}

// The way a user meets it: double click, a new list, double click again at once, many times
// over, with the real disposal thread. The sanitizer legs watch these rounds.
TEST_F(ListDisposerTest, DoubleClicksRightAfterEachNewListAreSafe) {
    const JobStarter start = StartThread;
    ListDisposer disposer(start);
    disposer.HoldInputWhileDeleting(*box.viewport());
    for (int round = 0; round < 40; ++round) {
        DoubleClickFirstWord();
        Swap(disposer, round % 2 == 0 ? 20000 : 50);
        DoubleClickFirstWord();
        ASSERT_EQ(box.textCursor().selectedText(), QStringLiteral("folder")) << "round " << round;
    }
}

} // namespace
} // namespace tesselmo::ui
