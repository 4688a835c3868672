// Enter on a push button that has the keyboard presses it, in every window; the controls
// that take Enter themselves keep it. Each window is centred by its frame, and keeps its
// size but for the picker.

#include "GuiFixture.h"
#include "about/AboutWindow.h"
#include "settings/FolderDialog.h"
#include "settings/IntervalDialog.h"
#include "settings/TaskListDialog.h"

#include <QCoreApplication>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTreeView>

#include <cstdlib>
#include <optional>

namespace tesselmo::testing {
namespace {

class EnterKeyTest : public InWorkDirTest {
protected:
    void SetUp() override {
        InWorkDirTest::SetUp();
        context->pickFolder = [](const QString&) { return std::optional<QString>(); };
        CreateMain();
    }

    // Shows the window and presses Enter in every way on each of its push buttons: Return
    // and the keypad's Enter press it, a held key presses it once, and Enter with Ctrl, Alt
    // or Shift is another key.
    void ExpectEnterPressesEachButton(QWidget& window) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
        ASSERT_FALSE(buttons.isEmpty()) << window.objectName().toStdString();
        for (QPushButton* button : buttons) {
            SCOPED_TRACE(button->objectName().toStdString());
            window.show();
            button->setEnabled(true);
            button->setFocus();
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            QTest::keyClick(button, Qt::Key_Return);
            EXPECT_EQ(clicked.count(), 1);
            window.show();
            QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_EQ(clicked.count(), 2);
            QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QCoreApplication::sendEvent(button, &held);
            for (Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier})
                QTest::keyClick(button, Qt::Key_Return, modifier);
            EXPECT_EQ(clicked.count(), 2);
        }
    }

    static void ExpectFrameCentred(QWidget& window) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QRect frame = window.frameGeometry();
        const QPoint centre = window.screen()->availableGeometry().center();
        // Halving an odd difference may leave a pixel.
        EXPECT_LE(std::abs(frame.center().x() - centre.x()), 1) << window.objectName().toStdString();
        EXPECT_LE(std::abs(frame.center().y() - centre.y()), 1) << window.objectName().toStdString();
    }
};

TEST_F(EnterKeyTest, EnterPressesTheFocusedButtonInEveryWindow) {
    ExpectEnterPressesEachButton(*main);
    IntervalDialog interval(*context);
    ExpectEnterPressesEachButton(interval);
    TaskListDialog addTask(*context);
    ExpectEnterPressesEachButton(addTask);
    ui::FolderDialog picker(QStringLiteral("Create Folders In ..."));
    ExpectEnterPressesEachButton(picker);
}

// What the buttons do on Enter is what they do on a click; the picker's buttons close it
// with their answer.
TEST_F(EnterKeyTest, EnterOnThePickersButtonsGivesTheirAnswer) {
    ui::FolderDialog picker(QStringLiteral("Create Folders In ..."));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QTest::keyClick(Find<QPushButton>(picker, "btnCancel"), Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    EXPECT_FALSE(picker.isVisible());

    picker.show();
    QTreeView* tree = picker.Tree();
    tree->setCurrentIndex(tree->model()->index(0, 0));
    ASSERT_TRUE(picker.SelectedFolder().has_value());
    QTest::keyClick(Find<QPushButton>(picker, "btnOK"), Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

TEST_F(EnterKeyTest, TheListAndTheMenusKeepEnter) {
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    QSignalSpy previewed(Find<QPushButton>(*main, "btnPreview"), &QAbstractButton::clicked);

    // The list starts a new line.
    auto* list = Find<QPlainTextEdit>(*main, "memPreview");
    list->setFocus();
    QTest::keyClicks(list, "a");
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClicks(list, "b");
    EXPECT_EQ(list->toPlainText(), "a\nb");

    // A number box refuses it as a typed character, as before.
    QTest::keyClick(Find<QLineEdit>(*main, "edNumber"), Qt::Key_Return);
    EXPECT_EQ(StatusText(), "Please input digits (0-9)!");
    EXPECT_EQ(Find<QLineEdit>(*main, "edNumber")->text(), "10");

    // A menu runs its item.
    AboutWindow about(*context);
    main->SetAboutWindow(&about);
    QMenu menu;
    menu.addAction(Find<QAction>(*main, "About"));
    menu.popup(main->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Return);
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(previewed.count(), 0);
}

TEST_F(EnterKeyTest, EveryWindowIsCentredByItsFrame) {
    ExpectFrameCentred(*main);
    AboutWindow about(*context);
    ExpectFrameCentred(about);
    IntervalDialog interval(*context);
    ExpectFrameCentred(interval);
    TaskListDialog addTask(*context);
    ExpectFrameCentred(addTask);
    ui::FolderDialog picker(QStringLiteral("Create Folders In ..."));
    ExpectFrameCentred(picker);
}

// Every window keeps the size of its layout, but for the picker, whose tree of folders the
// user may want larger.
TEST_F(EnterKeyTest, OnlyThePickersFrameMayBeResized) {
    AboutWindow about(*context);
    IntervalDialog interval(*context);
    TaskListDialog addTask(*context);
    ui::FolderDialog picker(QStringLiteral("Create Folders In ..."));
    const struct {
        QWidget* window;
        bool resizable;
    } cases[] = {
        {main.get(), false}, {&about, false}, {&interval, false}, {&addTask, false}, {&picker, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        c.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.window));
        EXPECT_EQ(c.window->minimumSize() != c.window->maximumSize(), c.resizable);
        EXPECT_EQ(c.window->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint), !c.resizable);
        c.window->close();
    }
}

} // namespace
} // namespace tesselmo::testing
