// The check of the list against the target before Create, on the real main window: its
// marks, what the list's tooltip and description say, when it runs again, and that it never
// holds the window.

#include "app/ListCheck.h"
#include "GuiFixture.h"
#include "app/LineMarks.h"
#include "support/Latch.h"
#include "support/TempDir.h"
#include "text/Utf8Path.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QToolTip>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tesselmo::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int Bound = 10000; // ms; a net for a test that would hang, not a measure

class ListCheckTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_FALSE(target.Path().empty());
        target.Write("file", "bytes");
        fs::create_directory(target / "there");
        context->pickFolder = [this](const QString&) { return pickerAnswer; };
        const ui::JobStarter real = context->startThread;
        context->startThread = [this, real](ui::ThreadJob job, ui::ThreadBody body) {
            if (job == ui::ThreadJob::Check) {
                ++checkStarts;
                if (refuseChecks)
                    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            return real(job, std::move(body));
        };
    }

    MainWindow& Open() {
        MainWindow& window = CreateMain();
        window.show();
        return window;
    }
    QPlainTextEdit& List() { return *Find<QPlainTextEdit>(*main, "memPreview"); }
    void Browse(const fs::path& folder) {
        pickerAnswer = QPath(folder);
        Click("btnBrowse");
    }
    // Waits for the next outcome of a check to be shown.
    bool NextCheck() {
        QSignalSpy checked(&main->Check(), &ListCheck::Checked);
        return checked.wait(Bound);
    }
    // The lines the list marks, by their text.
    std::vector<QString> MarkedLines() {
        std::vector<QString> lines;
        for (const QTextEdit::ExtraSelection& mark : List().extraSelections())
            lines.push_back(mark.cursor.selectedText());
        return lines;
    }
    // The tooltip over the given line of the list, as a user hovering it sees it.
    QString TipOverLine(int line) {
        QTextCursor cursor(List().document()->findBlockByLineNumber(line));
        const QPoint at = List().cursorRect(cursor).center() + QPoint(2, 0);
        QHelpEvent event(QEvent::ToolTip, at, List().viewport()->mapToGlobal(at));
        QApplication::sendEvent(List().viewport(), &event);
        return QToolTip::text();
    }

    TempDir target;
    std::optional<QString> pickerAnswer;
    std::atomic<int> checkStarts{0};
    bool refuseChecks = false;
};

TEST_F(ListCheckTest, MarksTheLinesThatWillFailAndSumsUpTheRest) {
    Open();
    List().setPlainText("new\nfile\nthere\n../x\nnew\nfile/sub");
    EXPECT_EQ(checkStarts.load(), 0) << "no target, no check";
    const QString statusBefore = StatusText();
    Browse(target.Path());
    ASSERT_TRUE(NextCheck());

    EXPECT_EQ(MarkedLines(), (std::vector<QString>{"file", "../x", "file/sub"}));
    for (const QTextEdit::ExtraSelection& mark : List().extraSelections())
        EXPECT_EQ(mark.format.background().color(), QColor(255, 0, 0, 64));
    EXPECT_EQ(List().accessibleDescription(),
              "3 lines will fail, 1 folder is already there, 1 line names a folder of an earlier line");
    EXPECT_EQ(StatusText(), statusBefore) << "the status line is for commands";

    EXPECT_EQ(TipOverLine(1), "This line will fail: a file is in the way");
    EXPECT_EQ(TipOverLine(3),
              "This line will fail: it has a \"..\" name, which could lead out of the target folder");
    EXPECT_EQ(TipOverLine(2), "This folder is already there; Create leaves it as it is.");
    EXPECT_EQ(TipOverLine(4), "An earlier line names this folder already.");
    EXPECT_TRUE(TipOverLine(0).contains(List().accessibleDescription()));
    EXPECT_FALSE(fs::exists(target / "new")) << "the check makes nothing";
}

// A line far longer than any name that will fail is marked as a short one is, but without
// laying it out while it is out of view; in view it is marked whole and says why on hover.
// The run's mark of the same line later stands alone.
TEST_F(ListCheckTest, ALongLineThatWillFailIsMarkedOnceInViewAndSaysWhy) {
    Open();
    const QString longLine = QString(20000, u'x');
    List().setPlainText(QString("new\n").repeated(100) + longLine + "\n../x");
    Browse(target.Path());
    ASSERT_TRUE(NextCheck());
    const QTextBlock block = List().document()->findBlockByNumber(100);
    ASSERT_EQ(block.text(), longLine);
    EXPECT_EQ(block.layout()->lineCount(), 0) << "the long line was not laid out";
    EXPECT_EQ(main->Marks().Marked(),
              (std::vector<std::pair<int, int>>{{block.position(), block.position() + int(longLine.size())},
                                                {block.next().position(), block.next().position() + 4}}));
    EXPECT_EQ(MarkedLines(), (std::vector<QString>{"../x"})) << "the long line's mark waits";

    List().setTextCursor(QTextCursor(block));
    List().ensureCursorVisible();
    List().viewport()->repaint();
    EXPECT_EQ(MarkedLines(), (std::vector<QString>{longLine, "../x"}));
    EXPECT_EQ(TipOverLine(100), "This line will fail: the name or the path is too long");

    QSignalSpy checked(&main->Check(), &ListCheck::Checked);
    Click("btnCreateFolders");
    ASSERT_TRUE(checked.count() > 0 || checked.wait(Bound));
    List().viewport()->repaint();
    EXPECT_EQ(MarkedLines(), (std::vector<QString>{longLine, "../x"})) << "the run's marks, not doubled";
}

TEST_F(ListCheckTest, SpeaksTheLanguageInForce) {
    WriteLanguage("Deutsch.ini", "[Messages]\nCheckWillFail=Zeilen scheitern\nCheckLineWillFail=Scheitert:\n"
                                 "FaultFileInTheWay=eine Datei steht im Weg\n");
    Open();
    List().setPlainText("file\nnew");
    Browse(target.Path());
    ASSERT_TRUE(NextCheck());
    main->SwitchLanguage("Deutsch");
    EXPECT_EQ(List().accessibleDescription(), "1 Zeilen scheitern");
    EXPECT_EQ(TipOverLine(0), "Scheitert: eine Datei steht im Weg");
}

// An edit takes the marks away at once and checks again once the typing has paused; a new
// target checks at once.
TEST_F(ListCheckTest, ChecksAgainAfterAnEditAndAfterANewTarget) {
    Open();
    List().setPlainText("file");
    Browse(target.Path());
    ASSERT_TRUE(NextCheck());
    ASSERT_EQ(MarkedLines().size(), 1u);

    const int startsBefore = checkStarts.load();
    List().setFocus();
    List().moveCursor(QTextCursor::End);
    QSignalSpy checked(&main->Check(), &ListCheck::Checked);
    QTest::keyClick(&List(), Qt::Key_Return);
    QTest::keyClicks(&List(), "../a");
    EXPECT_TRUE(MarkedLines().empty()) << "the marks go with the text under them";
    EXPECT_TRUE(List().accessibleDescription().isEmpty());
    ASSERT_TRUE(checked.wait(Bound));
    EXPECT_EQ(checkStarts.load(), startsBefore + 1) << "one check after the last keystroke, not one per key";
    EXPECT_EQ(MarkedLines(), (std::vector<QString>{"file", "../a"}));

    TempDir other;
    fs::create_directory(other / "file");
    Browse(other.Path());
    ASSERT_TRUE(NextCheck());
    EXPECT_EQ(MarkedLines(), (std::vector<QString>{"../a"}));
    EXPECT_EQ(List().accessibleDescription(), "1 line will fail, 1 folder is already there");
}

// A check in hand is stopped when a Create starts, none starts while it runs, and the run's
// end checks the list again: what Create made is then there.
TEST_F(ListCheckTest, NoCheckWhileACreateRunsAndOneAfter) {
    Latch checkHeld;
    Latch checkStopped;
    std::atomic<bool> holding{true};
    context->checkList = [&](std::string_view prefix, std::span<const std::string_view> lines,
                             const FolderProgress& progress, std::stop_token stop) {
        if (holding.load()) {
            checkHeld.Open();
            // Polled, as a wait on the stop token could sleep for ever with the Windows
            // toolchain; the bound lets go of a check that is never stopped, which the run
            // then finds not stopped.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(Bound);
            while (!stop.stop_requested() && std::chrono::steady_clock::now() < limit)
                std::this_thread::yield();
            if (stop.stop_requested())
                checkStopped.Open();
            return ListCheckOutcome{lines.size(), 0, 0, 0, 0, {}, {}, {}};
        }
        return CheckLines(prefix, lines, progress, stop);
    };
    std::optional<bool> stoppedAtRun;
    std::optional<int> startsAtRun;
    context->createFolders = [&](std::string_view prefix, std::span<const std::string_view> lines,
                                 const FolderProgress& progress, std::stop_token stop) {
        // The check in hand was asked to stop as the run started; it ends after its line in hand.
        stoppedAtRun = checkStopped.WaitWithin(std::chrono::milliseconds(Bound));
        startsAtRun = checkStarts.load();
        holding.store(false);
        return CreateFolders(prefix, lines, progress, stop);
    };
    Open();
    List().setPlainText("new\nfile");
    Browse(target.Path());
    ASSERT_TRUE(checkHeld.WaitWithin(std::chrono::milliseconds(Bound)));
    const int startsBefore = checkStarts.load();
    QSignalSpy checked(&main->Check(), &ListCheck::Checked);
    Click("btnCreateFolders");
    ASSERT_TRUE(stoppedAtRun.has_value());
    EXPECT_TRUE(*stoppedAtRun) << "the check in hand was stopped before the run";
    EXPECT_EQ(*startsAtRun, startsBefore) << "no check started for the run";
    ASSERT_TRUE(checked.count() > 0 || checked.wait(Bound));
    EXPECT_EQ(MarkedLines(), (std::vector<QString>{"file"})) << "the run's mark, not doubled";
    EXPECT_EQ(List().accessibleDescription(), "1 line will fail, 1 folder is already there");
}

// A target on a disk that does not answer holds the check, never the window; closing the
// window stops the check and waits for it.
TEST_F(ListCheckTest, ASlowDiskNeverHoldsTheWindowAndCloseStopsTheCheck) {
    // Shared with the check: should the close let go of it, it may outlive the test.
    struct Meeting {
        Latch lookHeld;
        Latch diskAnswers;
        std::atomic<bool> returned{false};
    };
    const auto meeting = std::make_shared<Meeting>();
    auto& [lookHeld, diskAnswers, returned] = *meeting;
    context->checkList = [meeting](std::string_view prefix, std::span<const std::string_view> lines,
                                   const FolderProgress& progress, std::stop_token stop) {
        meeting->lookHeld.Open();
        meeting->diskAnswers.WaitWithin(std::chrono::milliseconds(Bound));
        const ListCheckOutcome outcome = CheckLines(prefix, lines, progress, stop);
        meeting->returned.store(true);
        return outcome;
    };
    Open();
    List().setPlainText("new\nfile");
    Browse(target.Path());
    ASSERT_TRUE(lookHeld.WaitWithin(std::chrono::milliseconds(Bound)));
    // The window answers: an edit goes through and the list changes.
    Click("btnClearPreview");
    EXPECT_TRUE(List().toPlainText().isEmpty());
    List().setPlainText("other");
    EXPECT_EQ(List().toPlainText(), "other");
    EXPECT_TRUE(main->Check().Running());

    diskAnswers.Open();
    main->close();
    EXPECT_TRUE(returned.load()) << "the check ended before the window closed";
    EXPECT_FALSE(main->Check().Running());
}

// The text goes to the check in pieces; a character beyond the BMP whose two halves fall on
// either side of a piece's end still names its folder.
TEST_F(ListCheckTest, ACharacterAcrossAPieceOfTheCopyNamesItsFolder) {
    const std::string name = "a\xF0\x9F\x98\x80"; // "a" and U+1F600, two UTF-16 units
    fs::create_directory(target.Path() / PathFromUtf8(name));
    // 32,767 lines of one letter and their breaks fill the first 65,534 units, so the
    // character's first half is the last unit of the first 65,536.
    QString text;
    for (int i = 0; i < 32767; ++i)
        text += QStringLiteral("p\n");
    text += QString::fromStdString(name);
    Open();
    List().setPlainText(text);
    Browse(target.Path());
    ASSERT_TRUE(NextCheck());
    EXPECT_TRUE(List().accessibleDescription().contains("1 folder is already there"))
        << List().accessibleDescription().toStdString();
}

// A disk whose every answer waits until the test lets it go, as a network disk that has
// stopped answering does.
class HeldDisk final : public CheckDisk {
public:
    bool Gone() override { return false; }
    sys::EntryKind Look(std::string_view, sys::FolderStatus& status) override {
        ++looks;
        asked.Open();
        (void)answer.WaitWithin(std::chrono::milliseconds(Bound));
        status = sys::FolderStatus::Done;
        return sys::EntryKind::Directory;
    }
    std::optional<std::string> LinkText(std::string_view) override { return std::nullopt; }
    std::optional<std::string> RealPath() override { return std::nullopt; }

    std::atomic<int> looks{0};
    Latch asked;
    Latch answer;
};

// Closing the window does not wait for a disk that holds the check in a call: the close
// returns while the disk still holds it, and once the disk answers, the check looks at its
// stop before asking anything more.
TEST_F(ListCheckTest, CloseLetsGoOfACheckTheDiskHolds) {
    HeldDisk disk;
    Latch ended;
    std::optional<ListCheckOutcome> outcome;
    context->checkList = [&](std::string_view, std::span<const std::string_view> lines,
                             const FolderProgress& progress, std::stop_token stop) {
        // The test may end as soon as the latch opens, and this thread runs on: nothing of the
        // test's is touched after that.
        ListCheckOutcome result = CheckLinesOn(disk, lines, progress, stop);
        outcome = result;
        ended.Open();
        return result;
    };
    Open();
    List().setPlainText("a/b/c\nd/e");
    Browse(target.Path());
    ASSERT_TRUE(disk.asked.WaitWithin(std::chrono::milliseconds(Bound)));

    main->close();
    EXPECT_FALSE(disk.answer.IsOpen());
    EXPECT_FALSE(ended.IsOpen()) << "the close returned while the disk held the check";
    EXPECT_FALSE(main->Check().Running());

    disk.answer.Open();
    ASSERT_TRUE(ended.WaitWithin(std::chrono::milliseconds(Bound)));
    EXPECT_EQ(disk.looks.load(), 1) << "nothing more was asked after the stop";
    EXPECT_TRUE(outcome->Stopped());
}

// A thread the system refuses means no check; everything else goes on.
TEST_F(ListCheckTest, ARefusedThreadMeansNoCheck) {
    refuseChecks = true;
    Open();
    List().setPlainText("new\nfile");
    Browse(target.Path());
    EXPECT_GE(checkStarts.load(), 1);
    EXPECT_FALSE(main->Check().Running());
    EXPECT_TRUE(MarkedLines().empty());
    Click("btnCreateFolders");
    EXPECT_TRUE(fs::is_directory(target / "new"));
    EXPECT_EQ(MarkedLines(), (std::vector<QString>{"file"}));
}

} // namespace
} // namespace tesselmo::testing
