// Create, Undo and Preview as long runs on the real main window: progress in the status
// line, Escape and closing the window, input given meanwhile. A run is made long by a
// stand-in for the folder operations that stops at a chosen line until the test lets it go
// on, and the clock that times a run is the test's own, so nothing here depends on how fast
// the machine is.

#include "GuiFixture.h"
#include "about/AboutWindow.h"
#include "app/PreviewDocument.h"
#include "app/SystemClose.h"
#include "settings/FolderDialog.h"
#include "support/TempDir.h"

#ifdef _WIN32
#include <QAbstractEventDispatcher>
#include <qt_windows.h>

#include <tlhelp32.h> // after windows.h, which it needs
#endif

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include <stdexcept>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace tesselmo::testing {
namespace {

namespace fs = std::filesystem;

// The core's folder operation, held after a given number of lines until released or asked
// to stop. When it gets there it moves the run's clock one second on and tells the test,
// on the window's thread.
class PausingOperation {
public:
    PausingOperation(ui::FolderOperation real, std::size_t pauseAfter, std::atomic<int>& clockMs)
        : real_(std::move(real)), pauseAfter_(pauseAfter), clockMs_(clockMs) {}

    ui::FolderOperation Seam() {
        return [this](std::string_view prefix, std::span<const std::string_view> lines,
                      const FolderProgress& progress, std::stop_token stop) {
            return real_(
                prefix, lines,
                [&](std::size_t done) {
                    progress(done);
                    if (done == pauseAfter_)
                        Pause(stop);
                },
                stop);
        };
    }

    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        released_cv_.notify_all();
    }

    // Runs on the window's thread while the run is held.
    std::function<void()> onPause;

private:
    void Pause(std::stop_token stop) {
        clockMs_ += 1000;
        QMetaObject::invokeMethod(
            qApp,
            [this] {
                if (onPause)
                    onPause();
            },
            Qt::QueuedConnection);
        // Polled for the stop rather than woken by it: a wait on a stop token can sleep for ever
        // in the C++ library of the Windows toolchain. A run that is neither released nor
        // stopped within the bound is a fault of the test, which then goes on.
        const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        std::unique_lock lock(mutex_);
        while (!released_cv_.wait_for(lock, std::chrono::milliseconds(5), [this] { return released_; })) {
            if (stop.stop_requested())
                return;
            if (std::chrono::steady_clock::now() > bound) {
                ADD_FAILURE() << "the run was held and never released nor stopped";
                return;
            }
        }
    }

    ui::FolderOperation real_;
    std::size_t pauseAfter_;
    std::atomic<int>& clockMs_;
    std::mutex mutex_;
    std::condition_variable released_cv_;
    bool released_ = false;
};

struct Status {
    QString text;
    bool progress;
};

class LongRunTest : public ShownMainTest {
protected:
    void SetUp() override {
        ShownMainTest::SetUp();
        ASSERT_FALSE(target.Path().empty());
        context->monotonic = [this] {
            return std::chrono::steady_clock::time_point(std::chrono::milliseconds(clockMs.load()));
        };
        context->pickFolder = [this](const QString&) {
            return std::optional<QString>(QString::fromStdString(target.Path().string()));
        };
    }

    // Records the status line and chooses the target folder.
    void Open() {
        QObject::connect(main.get(), &MainWindow::StatusShown, [this](const QString& text, bool progress) {
            statuses.push_back({text, progress});
        });
        Click("btnBrowse");
    }

    // Lines n0, n1, ... as the list holds them.
    void SetLines(int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += "n" + QString::number(i) + "\n";
        List()->setPlainText(text);
        lineCount = count;
    }
    // How many of the lines have a folder; the folders there are always the first ones.
    int FoldersMade() {
        int made = 0;
        while (made < lineCount && fs::is_directory(target.Path() / ("n" + std::to_string(made))))
            ++made;
        for (int i = made; i < lineCount; ++i)
            EXPECT_FALSE(fs::exists(target.Path() / ("n" + std::to_string(i)))) << i;
        return made;
    }

    std::vector<QString> ProgressTexts() const {
        std::vector<QString> texts;
        for (const Status& status : statuses) {
            if (status.progress)
                texts.push_back(status.text);
        }
        return texts;
    }

    PausingOperation& Pausing(ui::FolderOperation& slot, std::size_t pauseAfter) {
        pausing.push_back(std::make_unique<PausingOperation>(slot, pauseAfter, clockMs));
        slot = pausing.back()->Seam();
        return *pausing.back();
    }

    TempDir target;
    std::atomic<int> clockMs{0};
    std::vector<std::unique_ptr<PausingOperation>> pausing;
    std::vector<Status> statuses;
    int lineCount = 0;
};

TEST_F(LongRunTest, ALongRunShowsHowFarItIsAndAShortOneOnlyItsEnd) {
    PausingOperation& create = Pausing(context->createFolders, 4);
    PausingOperation& undo = Pausing(context->removeFolders, 7);
    Open();
    SetLines(10);
    Qt::CursorShape cursorWhileHeld = Qt::ArrowCursor;
    // Let each run go on once its progress has been shown, with the busy cursor.
    for (PausingOperation* operation : {&create, &undo}) {
        operation->onPause = [&, operation] {
            QObject::connect(main.get(), &MainWindow::StatusShown,
                             [&cursorWhileHeld, operation](const QString&, bool progress) {
                                 if (!progress)
                                     return;
                                 cursorWhileHeld = QApplication::overrideCursor()
                                                       ? QApplication::overrideCursor()->shape()
                                                       : Qt::ArrowCursor;
                                 operation->Release();
                             });
        };
    }

    Click("btnCreateFolders");
    EXPECT_EQ(cursorWhileHeld, Qt::WaitCursor);
    ASSERT_FALSE(ProgressTexts().empty());
    EXPECT_EQ(ProgressTexts().front(), "09:05:07  4/10 folders created…");
    EXPECT_EQ(StatusText(), "09:05:07   Folders has been created!");
    EXPECT_FALSE(statuses.back().progress);
    EXPECT_EQ(FoldersMade(), 10);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    statuses.clear();
    Click("btnUndo");
    ASSERT_FALSE(ProgressTexts().empty());
    EXPECT_EQ(ProgressTexts().front(), "09:05:07  7/10 folders deleted…");
    EXPECT_EQ(StatusText(), "09:05:07    Folders has been Deleted!");
    EXPECT_EQ(FoldersMade(), 0);

    // The same lines through the real operations, on a clock that does not move: only the
    // final message is written.
    context->createFolders = CreateFolders;
    context->removeFolders = RemoveFolders;
    statuses.clear();
    Click("btnCreateFolders");
    Click("btnUndo");
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0].text, "09:05:07   Folders has been created!");
    EXPECT_EQ(statuses[1].text, "09:05:07    Folders has been Deleted!");
    EXPECT_TRUE(ProgressTexts().empty());
}

TEST_F(LongRunTest, EscapeStopsTheRunAfterTheLineInHandAndSaysHowFarItGot) {
    PausingOperation& create = Pausing(context->createFolders, 1234);
    Open();
    SetLines(1500);
    create.onPause = [&] { QTest::keyClick(List(), Qt::Key_Escape); };
    Click("btnCreateFolders");
    EXPECT_EQ(StatusText(), "09:05:07  Cancelled after 1,234/1,500 folders created");
    EXPECT_EQ(FoldersMade(), 1234);
    EXPECT_FALSE(main->Busy());

    // Undo is stopped the same way, and the next Create runs to its end as usual.
    PausingOperation& undo = Pausing(context->removeFolders, 1000);
    undo.onPause = [&] { QTest::keyClick(main.get(), Qt::Key_Escape); };
    Click("btnUndo");
    EXPECT_EQ(StatusText(), "09:05:07  Cancelled after 1,000/1,500 folders deleted");
    for (int i = 0; i < 1500; ++i)
        ASSERT_EQ(fs::exists(target.Path() / ("n" + std::to_string(i))), i >= 1000 && i < 1234) << i;

    context->createFolders = CreateFolders;
    Click("btnCreateFolders");
    EXPECT_EQ(StatusText(), "09:05:07   Folders has been created!");
    EXPECT_EQ(FoldersMade(), 1500);
}

TEST_F(LongRunTest, TheCancelMessageComesFromTheLanguageFile) {
    WriteLanguage("English.ini", "[Messages]\nCancelledAfter=Abgebrochen nach\nCancelledFolders=Ordnern\n"
                                 "CreateProgress=Ordner angelegt…\n");
    context->groupSeparator = ".";
    PausingOperation& create = Pausing(context->createFolders, 1001);
    Open();
    SetLines(1002);
    create.onPause = [&] {
        QObject::connect(main.get(), &MainWindow::StatusShown, [&](const QString&, bool progress) {
            if (progress)
                QTest::keyClick(main.get(), Qt::Key_Escape);
        });
    };
    Click("btnCreateFolders");
    ASSERT_FALSE(ProgressTexts().empty());
    EXPECT_EQ(ProgressTexts().front(), "09:05:07  1.001/1.002 Ordner angelegt…");
    // A file made before cancels told the commands apart keeps its one word for them all.
    EXPECT_EQ(StatusText(), "09:05:07  Abgebrochen nach 1.001/1.002 Ordnern");

    // Given the command's own word, the file's cancel says what was cut short.
    WriteLanguage("English.ini", "[Messages]\nCancelledAfter=Abgebrochen nach\nCancelledFolders=Ordnern\n"
                                 "CancelledDeleted=entfernten Ordnern\n");
    Pausing(context->removeFolders, 1001);
    Click("btnUndo");
    EXPECT_EQ(StatusText(), "09:05:07  Abgebrochen nach 1.001/1.002 entfernten Ordnern");
}

// Input given during a run is dropped when it arrives and never delivered afterwards:
// an Undo clicked while Create runs must not remove what Create has just made.
TEST_F(LongRunTest, InputGivenDuringARunIsDroppedAndNeverReplayed) {
    PausingOperation& create = Pausing(context->createFolders, 2);
    Open();
    SetLines(5);
    const QString listBefore = List()->toPlainText();
    auto* undo = Find<QPushButton>(*main, "btnUndo");
    auto* prefix = Find<QLineEdit>(*main, "edPrefix");
    auto* padZeros = Find<QCheckBox>(*main, "cbPadZeros");
    int undoClicks = 0;
    QObject::connect(undo, &QPushButton::clicked, [&] { ++undoClicks; });
    create.onPause = [&] {
        QTest::mouseClick(undo, Qt::LeftButton);
        QTest::mouseClick(padZeros, Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>(*main, "btnPreview"), Qt::LeftButton);
        prefix->setFocus();
        QTest::keyClicks(prefix, "typed");
        QTest::keyClicks(List(), "typed");
        // Queued clicks, as a busy window system would hand them over later.
        const QPointF at = QRectF(undo->rect()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                undo, new QMouseEvent(type, at, undo->mapToGlobal(at), Qt::LeftButton,
                                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                      Qt::NoModifier));
        create.Release();
    };
    Click("btnCreateFolders");
    QApplication::processEvents();

    EXPECT_EQ(undoClicks, 0);
    EXPECT_EQ(StatusText(), "09:05:07   Folders has been created!");
    EXPECT_EQ(FoldersMade(), 5);
    EXPECT_TRUE(prefix->text().isEmpty());
    EXPECT_TRUE(padZeros->isChecked());
    EXPECT_EQ(List()->toPlainText(), listBefore);

    // Once the run is over the same click does arrive.
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(undoClicks, 1);
    EXPECT_EQ(FoldersMade(), 0);
}

// A run with every way in closed: a screen reader's Press on each button, a Language item,
// Home and About, its text set into each edit box and the list, and real clicks and keys.
class ClosedRunTest : public LongRunTest {
protected:
    void SetUp() override {
        WriteLanguage("Deutsch.ini", "[Translations]\nbtnUndo.Caption=Rueckgaengig\n");
        LongRunTest::SetUp();
        context->openExternal = [this](const QString&) {
            ++opened;
            return true;
        };
        context->pickFolder = [this](const QString&) {
            ++picks;
            return std::optional<QString>(QString::fromStdString(target.Path().string()));
        };
    }

    static void Press(QObject* object) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(object);
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->actionInterface(), nullptr) << control->text(QAccessible::Name).toStdString();
        const QStringList names = control->actionInterface()->actionNames();
        control->actionInterface()->doAction(names.contains(QAccessibleActionInterface::toggleAction())
                                                 ? QAccessibleActionInterface::toggleAction()
                                                 : QAccessibleActionInterface::pressAction());
    }
    // Each item of a menu, as a reader offers it.
    static void PressEachItem(QObject* menu) {
        QAccessibleInterface* items = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; i < items->childCount(); ++i)
            items->child(i)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    static void SetText(QObject* box, const QString& text) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(box);
        control->setText(QAccessible::Value, text);
        if (QAccessibleEditableTextInterface* edit = control->editableTextInterface()) {
            edit->insertText(0, text);
            edit->deleteText(0, 1);
            edit->replaceText(0, 2, text);
        }
    }

    // The enabled state of every control and menu item, by object, to compare later.
    std::vector<std::pair<QObject*, bool>> EnabledStates() {
        std::vector<std::pair<QObject*, bool>> states;
        for (QWidget* widget : main->findChildren<QWidget*>())
            states.emplace_back(widget, widget->isEnabled());
        for (QAction* action : main->findChildren<QAction*>())
            states.emplace_back(action, action->isEnabled());
        return states;
    }
    // What still acts: a visible control or menu item that is enabled.
    std::vector<QString> OpenWays() {
        std::vector<QString> open;
        for (QWidget* widget : main->findChildren<QWidget*>()) {
            const bool acts = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                              qobject_cast<QPlainTextEdit*>(widget);
            if (acts && widget->isEnabled() && widget->isVisibleTo(main.get()))
                open.push_back(widget->objectName());
        }
        for (QAction* action : main->findChildren<QAction*>()) {
            if (action->isEnabled())
                open.push_back(action->objectName() + "/" + action->text());
        }
        return open;
    }

    int opened = 0;
    int picks = 0;
};

TEST_F(ClosedRunTest, NothingReachesTheProgramDuringARunAndAllReturnsAsItWas) {
    PausingOperation& create = Pausing(context->createFolders, 3);
    Open();
    picks = 0;
    SetLines(10);
    AboutWindow about(*context, main.get());
    main->SetAboutWindow(&about);
    const char* const boxes[] = {"edPrefix", "edPostfix", "edNumber", "edStartingNumber"};
    for (const char* box : boxes)
        Edit(box)->setText("7");
    // One edit of the user's own, which Ctrl+Z must still take back after the run.
    List()->setFocus();
    List()->moveCursor(QTextCursor::End);
    QTest::keyClicks(List(), "u");
    const QString listBefore = List()->toPlainText();
    Edit("edPostfix")->setEnabled(false);
    auto* createButton = Find<QPushButton>(*main, "btnCreateFolders");
    createButton->setFocus();
    const auto statesBefore = EnabledStates();

    std::vector<QString> openDuringRun{"not looked at"};
    bool statusLineEnabled = false;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    create.onPause = [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !createButton->isEnabled(); }));
        openDuringRun = OpenWays();
        statusLineEnabled = Find<QLabel>(*main, "lblMsg")->isEnabled();
        cursor = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
        for (const char* button :
             {"btnPreview", "btnClearPreview", "btnBrowse", "btnUndo", "btnCreateFolders"})
            Press(Find<QPushButton>(*main, button));
        Press(Find<QCheckBox>(*main, "cbPadZeros"));
        PressEachItem(Find<QMenu>(*main, "Language"));
        PressEachItem(main->menuBar());
        for (const char* box : boxes)
            SetText(Edit(box), "typed");
        SetText(List(), "typed");
        QTest::mouseClick(Find<QPushButton>(*main, "btnUndo"), Qt::LeftButton);
        QTest::keyClicks(Edit("edPrefix"), "k");
        // A reader's Press lands as an animated click, when the button comes up again.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QList<QAbstractButton*> buttons = main->findChildren<QAbstractButton*>();
            return std::none_of(buttons.begin(), buttons.end(),
                                [](QAbstractButton* b) { return b->isDown(); });
        }));
        QTest::keyClick(main.get(), Qt::Key_Escape);
    };
    Click("btnCreateFolders");
    QApplication::processEvents();

    EXPECT_EQ(openDuringRun, std::vector<QString>{}) << "only Escape and closing stay open";
    EXPECT_TRUE(statusLineEnabled) << "the status line keeps its look";
    EXPECT_EQ(cursor, Qt::WaitCursor);
    EXPECT_EQ(StatusText(), "09:05:07  Cancelled after 3/11 folders created") << "Escape stops the run";
    EXPECT_EQ(FoldersMade(), 3);
    for (const char* box : boxes)
        EXPECT_EQ(Edit(box)->text(), "7") << box;
    EXPECT_EQ(List()->toPlainText(), listBefore);
    EXPECT_TRUE(Find<QCheckBox>(*main, "cbPadZeros")->isChecked());
    EXPECT_EQ(main->Language(), "English");
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(picks, 0);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(EnabledStates(), statesBefore) << "what was closed before stays closed, the rest opens";
    EXPECT_EQ(main->focusWidget(), createButton);

    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(List()->toPlainText(), listBefore.chopped(1));
    // Once the run is over a reader's Press acts again.
    Press(Find<QPushButton>(*main, "btnClearPreview"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return List()->toPlainText().isEmpty(); }));
}

// How many threads of the window's are running, by the name they carry.
int WorkerThreads() {
    int count = 0;
#ifdef _WIN32
    using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    const auto getDescription = reinterpret_cast<GetDescription>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
    if (!getDescription)
        return -1;
    const std::wstring wanted = QString::fromUtf8(ui::WorkerThreadName).toStdWString();
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != GetCurrentProcessId())
            continue;
        HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
        PWSTR name = nullptr;
        if (thread && SUCCEEDED(getDescription(thread, &name)) && name) {
            count += wanted == name;
            LocalFree(name);
        }
        if (thread)
            CloseHandle(thread);
    }
    CloseHandle(snapshot);
#else
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        count += name == ui::WorkerThreadName;
    }
#endif
    return count;
}

TEST_F(LongRunTest, ClosingTheWindowMidRunStopsTheRunWaitsForItAndCloses) {
    PausingOperation& create = Pausing(context->createFolders, 3);
    Open();
    SetLines(10);
    bool closedWhileHeld = true;
    int workersWhileHeld = 0;
    create.onPause = [&] {
        workersWhileHeld = WorkerThreads();
        main->close();
        closedWhileHeld = !main->isVisible();
    };
    Click("btnCreateFolders");
    EXPECT_FALSE(closedWhileHeld) << "the window waits for the run";
    EXPECT_EQ(StatusText(), "09:05:07  Cancelled after 3/10 folders created");
    EXPECT_EQ(FoldersMade(), 3);
    EXPECT_FALSE(main->Busy());
    EXPECT_EQ(workersWhileHeld, 1);
    // A joined thread may still be listed for a moment while the system lets go of it.
    EXPECT_TRUE(QTest::qWaitFor([] { return WorkerThreads() == 0; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }));
}

// What the system sends to end the program: the end of the session on Windows (answered
// once handled), SIGTERM elsewhere.
void AskTheSystemToEnd() {
#ifdef _WIN32
    MSG message{};
    message.message = WM_ENDSESSION;
    message.wParam = TRUE;
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message, &result);
#else
    std::raise(SIGTERM);
#endif
}

// A request of the system to end the program during a run takes the path of closing the
// window: the run stops after the lines in hand and the window closes after its outcome.
// Where the system ends the process as soon as it has been answered (the end of a Windows
// session), the run's work has ended before the answer.
TEST_F(LongRunTest, ARequestOfTheSystemToEndIsACloseOfTheWindow) {
    std::atomic<bool> returned{false};
    PausingOperation& create = Pausing(context->createFolders, 3);
    context->createFolders = [held = context->createFolders,
                              &returned](std::string_view prefix, std::span<const std::string_view> lines,
                                         const FolderProgress& progress, std::stop_token stop) {
        FolderOutcome outcome = held(prefix, lines, progress, stop);
        returned = true;
        return outcome;
    };
    Open();
    SetLines(10);
    const ui::SystemClose systemClose(*main, [this] { main->FinishRunNow(); });
    create.onPause = [&] {
        AskTheSystemToEnd();
#ifdef _WIN32
        EXPECT_TRUE(returned) << "the work had not ended when the request was answered";
#endif
    };
    Click("btnCreateFolders");
    EXPECT_TRUE(returned);
    EXPECT_EQ(StatusText(), "09:05:07  Cancelled after 3/10 folders created");
    EXPECT_EQ(FoldersMade(), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }));
}

// A dialog that waits for the user (the folder picker here) does not keep the program open
// after such a request: it closes as its Cancel closes it, and the window closes after it.
TEST_F(LongRunTest, ARequestOfTheSystemToEndClosesADialogThatWaitsForTheUser) {
    Open();
    const QString before = Find<QLabel>(*main, "lblDir")->text();
    const ui::SystemClose systemClose(*main, [this] { main->FinishRunNow(); });
    bool leftOpen = false;
    QObject timers;
    context->pickFolder = [&](const QString& text) {
        QTimer::singleShot(0, &timers, [] { AskTheSystemToEnd(); });
        // Only a safety net, so that a dialog left open fails the test instead of holding it.
        QTimer::singleShot(std::chrono::minutes(1), &timers, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                leftOpen = true;
                dialog->close();
            }
        });
        return ui::PickFolder(text, context->lang, context->Language());
    };
    Click("btnBrowse");
    EXPECT_FALSE(leftOpen) << "the folder picker still waited for the user";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Find<QLabel>(*main, "lblDir")->text(), before);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }));
}

TEST_F(LongRunTest, AnErrorOnTheWorkerReachesTheErrorBox) {
    context->createFolders = [](std::string_view, std::span<const std::string_view>, const FolderProgress&,
                                std::stop_token) -> FolderOutcome { throw std::runtime_error("disk gone"); };
    Open();
    SetLines(3);
    Click("btnCreateFolders");
    EXPECT_EQ(errors, std::vector<QString>{"disk gone."});
    EXPECT_FALSE(main->Busy());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

class PreviewRunTest : public ShownMainTest {
protected:
    QPushButton* Button(const char* name) { return Find<QPushButton>(*main, name); }

    static QString Names(int count, int width) {
        QString text;
        for (int i = 1; i <= count; ++i)
            text += QString::number(i).rightJustified(width, u'0') + "\n";
        return text;
    }
};

// A Preview clicked while one is being built is dropped, as is any other input, so the
// list holds the first one whole.
TEST_F(PreviewRunTest, APreviewClickedDuringAPreviewIsDroppedAndTheListIsOneWholePreview) {
    Edit("edNumber")->setText("20000");
    QPushButton* preview = Button("btnPreview");
    const QPointF at = QRectF(preview->rect()).center();
    // Queued before the first click, so they are taken while its list is being built.
    QCoreApplication::postEvent(Edit("edNumber"),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7"));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            preview, new QMouseEvent(type, at, preview->mapToGlobal(at), Qt::LeftButton,
                                     type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                     Qt::NoModifier));
    QTest::mouseClick(preview, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Edit("edNumber")->text(), "20000");
    EXPECT_EQ(List()->toPlainText(), Names(20000, 5));
    EXPECT_FALSE(main->Busy());
}

// A run that ends sooner than the controls close leaves them alone, so a short Preview does
// not make the window blink.
TEST_F(PreviewRunTest, AShortPreviewLeavesTheControlsAsTheyAre) {
    struct EnabledChanges : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            changes += event->type() == QEvent::EnabledChange;
            return false;
        }
        int changes = 0;
    } watcher;
    for (QWidget* widget : main->findChildren<QWidget*>())
        widget->installEventFilter(&watcher);
    Edit("edNumber")->setText("10");
    QTest::mouseClick(Button("btnPreview"), Qt::LeftButton);
    EXPECT_EQ(List()->toPlainText(), Names(10, 2));
    EXPECT_EQ(watcher.changes, 0);
}

// The list after a Preview is the same list as before: editable, in its font and wrapping,
// with the hint, at the top, and with the user's own edits undone and redone.
TEST_F(PreviewRunTest, TheNewListBehavesAsTheOldOne) {
    QPlainTextEdit* list = List();
    const QFont font = list->document()->defaultFont();
    const QTextOption::WrapMode wrap = list->document()->defaultTextOption().wrapMode();
    Edit("edNumber")->setText("500");
    QTest::mouseClick(Button("btnPreview"), Qt::LeftButton);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    ASSERT_GT(list->verticalScrollBar()->value(), 0);

    Edit("edNumber")->setText("400");
    QTest::mouseClick(Button("btnPreview"), Qt::LeftButton);
    EXPECT_EQ(list->toPlainText(), Names(400, 3));
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    EXPECT_EQ(list->textCursor().position(), 0);
    EXPECT_FALSE(list->isReadOnly());
    EXPECT_EQ(list->document()->defaultFont(), font);
    EXPECT_EQ(list->document()->defaultTextOption().wrapMode(), wrap);
    EXPECT_EQ(list->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(list->toolTip(), "You can directly enter  folder(s) name here!");
    EXPECT_FALSE(list->document()->isUndoAvailable()) << "the preview itself is not an edit to undo";

    list->setFocus();
    QTest::keyClicks(list, "x");
    EXPECT_TRUE(list->toPlainText().startsWith("x001\n"));
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list->toPlainText(), Names(400, 3));
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(list->toPlainText().startsWith("x001\n"));

    // A failed conversion still empties the list and shows the error box.
    Edit("edNumber")->setText("abc");
    QTest::mouseClick(Button("btnPreview"), Qt::LeftButton);
    EXPECT_TRUE(list->toPlainText().isEmpty());
    EXPECT_EQ(errors.size(), 1u);
    // Clear Preview empties a list the worker built, too.
    Edit("edNumber")->setText("3");
    QTest::mouseClick(Button("btnPreview"), Qt::LeftButton);
    EXPECT_EQ(list->toPlainText(), "1\n2\n3\n");
    QTest::mouseClick(Button("btnClearPreview"), Qt::LeftButton);
    EXPECT_TRUE(list->toPlainText().isEmpty());
}

} // namespace
// Escape stops a Preview while its list is being built; the list keeps what it held, the
// user's own lines here, and the status line says how far the build got.
TEST_F(PreviewRunTest, EscapeStopsAPreviewAndLeavesTheListAsItWas) {
    List()->setPlainText("mine\n");
    Edit("edNumber")->setText("1000000");
    // Queued before the click, so it is taken while the million names are being built.
    QCoreApplication::postEvent(List(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QTest::mouseClick(Button("btnPreview"), Qt::LeftButton);
    EXPECT_FALSE(main->Busy());
    EXPECT_EQ(List()->toPlainText(), "mine\n");
    EXPECT_TRUE(StatusText().startsWith("09:05:07  Cancelled after ")) << StatusText().toStdString();
    EXPECT_TRUE(StatusText().endsWith("/1,000,000 names previewed")) << StatusText().toStdString();

    Edit("edNumber")->setText("3");
    QTest::mouseClick(Button("btnPreview"), Qt::LeftButton);
    EXPECT_EQ(List()->toPlainText(), "1\n2\n3\n");
}

// A finished preview writes no message: once its progress has been shown, the status line
// shows again what it showed before, here the message about an empty box.
TEST_F(PreviewRunTest, AFinishedPreviewLeavesTheStatusLineAsItWasBeforeItsProgress) {
    Edit("edNumber")->setText("");
    QTest::mouseClick(Button("btnPreview"), Qt::LeftButton);
    const QString before = StatusText();
    ASSERT_TRUE(before.startsWith("09:05:07 ")) << before.toStdString();
    // Every look at the clock finds another second gone, so progress is due at once.
    auto seconds = std::make_shared<int>(0);
    context->monotonic = [seconds] {
        return std::chrono::steady_clock::time_point(std::chrono::seconds(++*seconds));
    };
    std::vector<QString> progress;
    QObject::connect(main.get(), &MainWindow::StatusShown, [&](const QString& text, bool isProgress) {
        if (isProgress)
            progress.push_back(text);
    });
    Edit("edNumber")->setText("1000000");
    QTest::mouseClick(Button("btnPreview"), Qt::LeftButton);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(progress.back().contains("/1,000,000 names previewed")) << progress.back().toStdString();
    EXPECT_EQ(List()->document()->lineCount(), 1000001);
    EXPECT_EQ(StatusText(), before);
}

// What a message told beside its text, the failed lines of a Create, is shown again too
// once a finished preview's progress is gone.
TEST_F(PreviewRunTest, AFinishedPreviewGivesBackTheFailedLinesOfTheMessageBefore) {
    TempDir target;
    context->pickFolder = [&](const QString&) { return std::optional<QString>(QPath(target.Path())); };
    QTest::mouseClick(Button("btnBrowse"), Qt::LeftButton);
    List()->setPlainText("ok\n../up\n");
    QTest::mouseClick(Button("btnCreateFolders"), Qt::LeftButton);
    auto& status = *Find<QLabel>(*main, "lblMsg");
    ASSERT_EQ(StatusText(), "09:05:07  1/2 folders could not be created!");
    const QString toolTip = status.toolTip(), description = status.accessibleDescription();
    ASSERT_TRUE(description.startsWith("Lines that failed:\nLine 2: ../up")) << description.toStdString();

    auto seconds = std::make_shared<int>(0);
    context->monotonic = [seconds] {
        return std::chrono::steady_clock::time_point(std::chrono::seconds(++*seconds));
    };
    bool progressShown = false;
    QObject::connect(main.get(), &MainWindow::StatusShown, [&](const QString&, bool isProgress) {
        if (isProgress) {
            progressShown = true;
            // A step of a run tells no failed lines.
            EXPECT_TRUE(status.accessibleDescription().isEmpty());
        }
    });
    Edit("edNumber")->setText("1000000");
    QTest::mouseClick(Button("btnPreview"), Qt::LeftButton);
    ASSERT_TRUE(progressShown);
    EXPECT_EQ(StatusText(), "09:05:07  1/2 folders could not be created!");
    EXPECT_EQ(status.toolTip(), toolTip);
    EXPECT_EQ(status.accessibleDescription(), description);
}

// The built document holds the names as lines whatever paragraphs they share, counts them
// as it fills, and a stop leaves no document behind.
TEST_F(PreviewRunTest, ABuiltPreviewHoldsEveryNameAsALineAndAStoppedOneNothing) {
    const DocumentLook look(*List()->document());
    for (int count : {1, 2, 32, 33, 34, 100}) {
        PreviewProgress progress;
        PreviewBuild build = BuildPreview("", "", std::to_string(count), "1", true, look,
                                          QThread::currentThread(), {}, progress);
        ASSERT_TRUE(build.document) << count;
        EXPECT_FALSE(build.stopped);
        EXPECT_EQ(build.document->toPlainText(), Names(count, count < 10 ? 1 : count < 100 ? 2 : 3)) << count;
        // The first name has a paragraph of its own and each full one after it holds 32 lines;
        // the line break after the last name leaves an empty paragraph at the end, where the
        // user goes on typing.
        EXPECT_EQ(build.document->blockCount(), 1 + (count - 1 + 31) / 32 + 1) << count;
        EXPECT_EQ(build.document->firstBlock().text(), Names(1, count < 10    ? 1
                                                                : count < 100 ? 2
                                                                              : 3)
                                                           .trimmed());
        EXPECT_TRUE(build.document->lastBlock().text().isEmpty());
        EXPECT_EQ(progress.done.load(), static_cast<std::size_t>(count));
        EXPECT_EQ(progress.total.load(), static_cast<std::size_t>(count));
        EXPECT_FALSE(build.document->isUndoAvailable());
        EXPECT_EQ(build.document->isUndoRedoEnabled(), look.undoRedo);
    }

    std::stop_source stop;
    stop.request_stop();
    PreviewProgress progress;
    const PreviewBuild stopped =
        BuildPreview("a", "", "100", "1", true, look, QThread::currentThread(), stop.get_token(), progress);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(stopped.document);
    EXPECT_EQ(stopped.done, 0u);
    EXPECT_EQ(stopped.total, 100u);
}

// Lines that share a paragraph are lines to Create like any other: every name of a long
// preview becomes a line of the list's text, and a line the user adds among them too.
TEST_F(PreviewRunTest, TheListTextHasEveryLineOfALongPreview) {
    Edit("edNumber")->setText("70");
    QTest::mouseClick(Button("btnPreview"), Qt::LeftButton);
    EXPECT_EQ(ListText(*List()), Names(70, 2).toStdString());
    QTextCursor cursor(List()->document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::Down);
    cursor.movePosition(QTextCursor::EndOfLine);
    cursor.insertText("\nmine");
    const std::string text = ListText(*List());
    EXPECT_NE(text.find("\nmine\n"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 71);
}

// The scroll bar spans every line of a long preview from the start: scrolling to the end
// shows the last name, and laying out the paragraphs on the way changes neither the range
// nor where the bar stands.
TEST_F(PreviewRunTest, TheScrollBarSpansEveryLineFromTheStart) {
    Edit("edNumber")->setText("5000");
    QTest::mouseClick(Button("btnPreview"), Qt::LeftButton);
    QPlainTextEdit* list = List();
    QScrollBar* bar = list->verticalScrollBar();
    const int range = bar->maximum();
    // 5,000 names and the empty line after the last, less the lines of one page.
    EXPECT_EQ(range + bar->pageStep(), 5001);
    for (const int value : {range / 2, range, 0, range}) {
        bar->setValue(value);
        QApplication::processEvents();
        list->viewport()->repaint();
        EXPECT_EQ(bar->maximum(), range) << value;
        EXPECT_EQ(bar->value(), value);
    }
    // A new width has the list lay out its document anew; the short names still take a line each.
    list->resize(list->width() - 16, list->height());
    QApplication::processEvents();
    EXPECT_EQ(bar->maximum(), range);
    bar->setValue(range);
    QApplication::processEvents();
    // At the end, the top line is the name the bar's value counts to.
    QTextCursor top = list->cursorForPosition(QPoint(2, 2));
    top.movePosition(QTextCursor::StartOfLine);
    top.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    EXPECT_EQ(top.selectedText(), QString::number(range + 1).rightJustified(4, u'0'));
    const QTextCursor bottom = list->cursorForPosition(QPoint(2, list->viewport()->height() - 2));
    EXPECT_EQ(bottom.block(), list->document()->lastBlock());
}

// A triple click selects the line under the pointer with its line end, as in a box of one
// line a paragraph: also a line that shares its paragraph with others.
TEST_F(PreviewRunTest, ATripleClickSelectsTheOneLineUnderThePointer) {
    Edit("edNumber")->setText("40");
    QTest::mouseClick(Button("btnPreview"), Qt::LeftButton);
    QPlainTextEdit* list = List();
    const auto tripleClick = [&](int position) {
        QTextCursor at(list->document());
        at.setPosition(position);
        const QPoint point = list->cursorRect(at).center() + QPoint(2, 0);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, point);
        return list->textCursor().selectedText();
    };
    // "01", "02", ... each three characters on with its line end; the first name has a
    // paragraph of its own, the next 32 share one.
    EXPECT_EQ(tripleClick(3), QStringLiteral("02") + QChar::LineSeparator);
    EXPECT_EQ(tripleClick(32 * 3), QStringLiteral("33") + QChar::ParagraphSeparator);
    EXPECT_EQ(tripleClick(33 * 3), QStringLiteral("34") + QChar::LineSeparator);
    EXPECT_EQ(tripleClick(4 * 3), QStringLiteral("05") + QChar::LineSeparator);
    EXPECT_EQ(tripleClick(0), QStringLiteral("01") + QChar::ParagraphSeparator);

    list->setPlainText("a\nbc\n");
    EXPECT_EQ(tripleClick(2), QStringLiteral("bc") + QChar::ParagraphSeparator);
}

} // namespace tesselmo::testing
