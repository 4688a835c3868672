// The system refusing a thread, as it does when it is out of threads or of memory or a
// process limit is reached: for a run's worker and for the disposal of old lists. The
// program goes on, and afterwards every command and the close work as before.

#include "GuiFixture.h"
#include "app/ListEdit.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <utility>

namespace tesselmo::testing {
namespace {

namespace fs = std::filesystem;

class ThreadRefusedTest : public ShownMainTest {
protected:
    void SetUp() override {
        ShownMainTest::SetUp();
        ASSERT_FALSE(target.Path().empty());
        context->pickFolder = [this](const QString&) { return std::optional<QString>(QPath(target.Path())); };
        context->startThread = [this](ui::ThreadJob job, ui::ThreadBody body) {
            ++starts[job];
            if (refused.count(job))
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                        "no thread");
            return ui::StartThread(job, std::move(body));
        };
        Click("btnBrowse");
    }

    QString MadeFolders() {
        QString made;
        for (const char* name : {"1", "2", "3"})
            made += fs::is_directory(target.Path() / name) ? name : "-";
        return made;
    }

    // Preview, Create and Undo each do their work, and the window closes.
    void EveryCommandAndTheCloseWork() {
        Edit("edNumber")->setText("3");
        Click("btnPreview");
        EXPECT_EQ(List()->toPlainText(), "1\n2\n3\n");
        Click("btnCreateFolders");
        EXPECT_EQ(StatusText(), "09:05:07   Folders has been created!");
        EXPECT_EQ(MadeFolders(), "123");
        Click("btnUndo");
        EXPECT_EQ(StatusText(), "09:05:07    Folders has been Deleted!");
        EXPECT_EQ(MadeFolders(), "---");
        EXPECT_TRUE(errors.empty());
        EXPECT_TRUE(main->close());
        EXPECT_FALSE(main->isVisible());
    }

    TempDir target;
    std::set<ui::ThreadJob> refused;
    std::map<ui::ThreadJob, int> starts;
};

// A run without a worker is refused: the status line says so, nothing is done, and the
// window is as it was, neither busy nor closed.
TEST_F(ThreadRefusedTest, ARunWithoutAWorkerIsRefusedAndTheWindowStaysUsable) {
    refused = {ui::ThreadJob::Work};
    List()->setPlainText("1\n2\n");
    Edit("edNumber")->setText("3");
    const struct {
        const char* button;
        const char* command;
    } commands[] = {{"btnPreview", "Preview"}, {"btnCreateFolders", "Create"}, {"btnUndo", "Undo"}};
    for (const auto& command : commands) {
        Find<QLabel>(*main, "lblMsg")->setText("before");
        const int startsBefore = starts[ui::ThreadJob::Work];
        Click(command.button);
        EXPECT_EQ(starts[ui::ThreadJob::Work], startsBefore + 1) << command.command;
        EXPECT_EQ(StatusText(), "09:05:07  The system could not start the work; nothing was done!")
            << command.command;
        EXPECT_EQ(List()->toPlainText(), "1\n2\n") << command.command;
        EXPECT_EQ(MadeFolders(), "---") << command.command;
        EXPECT_FALSE(main->Busy()) << command.command;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << command.command;
        EXPECT_TRUE(Find<QPushButton>(*main, command.button)->isEnabled()) << command.command;
        EXPECT_FALSE(List()->isReadOnly()) << command.command;
    }
    // A long paste runs on the worker too: refused, it leaves the list as it was.
    Find<QLabel>(*main, "lblMsg")->setText("before");
    const int startsBeforePaste = starts[ui::ThreadJob::Work];
    List()->setFocus();
    QApplication::clipboard()->setText(QString("x\n").repeated(ListEdit::LongPaste));
    QTest::keyClick(List(), Qt::Key_V, Qt::ControlModifier);
    // The paste is taken once the key's handling has returned.
    QApplication::processEvents();
    EXPECT_EQ(starts[ui::ThreadJob::Work], startsBeforePaste + 1);
    EXPECT_EQ(StatusText(), "09:05:07  The system could not start the work; nothing was done!");
    EXPECT_EQ(List()->toPlainText(), "1\n2\n");
    EXPECT_FALSE(main->Busy());
    EXPECT_TRUE(errors.empty());

    // Typing and the other commands need no thread and still act meanwhile.
    QTest::keyClicks(Edit("edPrefix"), "p");
    EXPECT_EQ(Edit("edPrefix")->text(), "p");
    Click("btnClearPreview");
    EXPECT_TRUE(List()->toPlainText().isEmpty());
    Edit("edPrefix")->clear();

    refused.clear();
    EveryCommandAndTheCloseWork();
}

// Closing the window works while no worker can be had, right after a refused run.
TEST_F(ThreadRefusedTest, TheWindowClosesAfterARefusedRun) {
    refused = {ui::ThreadJob::Work};
    List()->setPlainText("1\n");
    Click("btnCreateFolders");
    ASSERT_EQ(StatusText(), "09:05:07  The system could not start the work; nothing was done!");
    EXPECT_TRUE(main->close());
    EXPECT_FALSE(main->isVisible());
}

// Without a thread for the check of the list, the list goes unchecked and nothing else
// changes: every command and the close work, and the check is tried again at each change.
TEST_F(ThreadRefusedTest, WithoutAThreadForTheCheckEveryCommandAndTheCloseWork) {
    refused = {ui::ThreadJob::Check};
    List()->setPlainText("1\n");
    main->Check().CheckNow();
    const int tries = starts[ui::ThreadJob::Check];
    EXPECT_GE(tries, 1);
    EXPECT_FALSE(main->Check().Running());
    main->Check().CheckNow();
    EXPECT_EQ(starts[ui::ThreadJob::Check], tries + 1);
    EXPECT_FALSE(main->Check().Running());
    EveryCommandAndTheCloseWork();
}

// Without a thread to dispose of it, an old list is deleted at once on the window's thread;
// the thread is tried again at the next one.
TEST_F(ThreadRefusedTest, AnOldListIsDeletedAtOnceWhenItsThreadIsRefused) {
    refused = {ui::ThreadJob::Disposal};
    Edit("edNumber")->setText("3");
    for (int round = 1; round <= 2; ++round) {
        const QPointer<QTextDocument> old = List()->document();
        Click("btnPreview");
        EXPECT_EQ(List()->toPlainText(), "1\n2\n3\n") << round;
        EXPECT_TRUE(old.isNull()) << round;
        EXPECT_EQ(starts[ui::ThreadJob::Disposal], round);
    }
    EXPECT_TRUE(errors.empty());
    EveryCommandAndTheCloseWork();

    // Once threads are to be had again, old lists go off the window's thread as before.
    refused.clear();
    const int tries = starts[ui::ThreadJob::Disposal];
    const QPointer<QTextDocument> old = List()->document();
    main->btnClearPreviewClick();
    EXPECT_EQ(starts[ui::ThreadJob::Disposal], tries + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return old.isNull(); }));
}

} // namespace
} // namespace tesselmo::testing
