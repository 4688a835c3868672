#include "GuiFixture.h"

#include "about/AboutWindow.h"
#include "settings/FolderDialog.h"
#include "settings/IntervalDialog.h"
#include "settings/TaskListDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <optional>

namespace tesselmo::testing {
namespace {

// The layouts are fixed in pixels for the windows' 11-pixel font; a control that fell back
// to the desktop's default font (a colour set through a style sheet or a palette can do
// that) would no longer fit its place.
TEST_F(GuiTest, EveryControlUsesItsWindowsFont) {
    MainWindow& frmMain = CreateMain();
    AboutWindow about(*context);
    IntervalDialog interval(*context);
    TaskListDialog task(*context);
    ui::FolderDialog picker(QStringLiteral("Create Folders In ..."));
    for (QWidget* window : std::initializer_list<QWidget*>{&frmMain, &about, &interval, &task, &picker}) {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // Pop-up menus are windows of their own, looked at below.
            if (widget->isWindow() || widget->objectName().isEmpty() ||
                widget->objectName().startsWith("qt_") || widget->objectName() == "lblSoftName")
                continue;
            EXPECT_EQ(widget->font().family(), window->font().family())
                << window->objectName().toStdString() << "." << widget->objectName().toStdString();
            EXPECT_EQ(widget->font().pixelSize(), 11)
                << window->objectName().toStdString() << "." << widget->objectName().toStdString();
        }
    }
}

// Menus, the right-click menus and tooltips are windows of their own; they show in the
// windows' font, not the desktop's.
TEST_F(ShownMainTest, PopupsShowInTheWindowsFont) {
    const auto sameFont = [this](const QWidget& popup, const char* what) {
        EXPECT_EQ(popup.font().family(), main->font().family()) << what;
        EXPECT_EQ(popup.font().pixelSize(), main->font().pixelSize()) << what;
        EXPECT_EQ(QFontInfo(popup.font()).family(), QFontInfo(main->font()).family()) << what;
    };
    QMenu* language = Find<QMenu>(*main, "Language");
    language->popup(main->mapToGlobal(QPoint(0, 0)));
    sameFont(*language, "the Language menu");
    language->close();

    QLineEdit* prefix = Edit("edPrefix");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), prefix->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(prefix, &event);
    QPointer<QWidget> menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    sameFont(*menu, "the edit box's menu");
    menu->close();

    QToolTip::showText(List()->mapToGlobal(QPoint(4, 4)), "tip", List());
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "qtooltip_label" && widget->isVisible())
            tip = widget;
    }
    ASSERT_NE(tip, nullptr);
    sameFont(*tip, "a tooltip");
    QToolTip::hideText();

    // The error box, shown for real and answered once its loop runs.
    ui::SetErrorBoxHandler({});
    std::optional<QFont> boxFont;
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(0, answer);
            return;
        }
        boxFont = box->font();
        box->accept();
    };
    QTimer::singleShot(0, answer);
    ui::ShowErrorBox("Wrong");
    ASSERT_TRUE(boxFont.has_value());
    EXPECT_EQ(boxFont->family(), main->font().family());
    EXPECT_EQ(boxFont->pixelSize(), main->font().pixelSize());
}

// A combo box's list opens in a window of its own, and the picker is a window that no .ui
// file lays out; both show in the font of the windows they open from.
TEST_F(GuiTest, ComboListsAndThePickerShowInTheWindowsFont) {
    const auto sameFont = [](const QWidget& widget, const QWidget& window, const std::string& what) {
        EXPECT_EQ(widget.font().family(), window.font().family()) << what;
        EXPECT_EQ(widget.font().pixelSize(), 11) << what;
        EXPECT_EQ(QFontInfo(widget.font()).family(), QFontInfo(window.font()).family()) << what;
    };
    IntervalDialog interval(*context);
    TaskListDialog task(*context);
    const std::pair<QWidget*, const char*> combos[] = {
        {&interval, "cbHour"}, {&interval, "cbMinute"}, {&interval, "cbSecond"}, {&task, "cbFileType"}};
    for (const auto& [window, name] : combos) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        auto* combo = Find<QComboBox>(*window, name);
        combo->showPopup();
        QWidget* popup = combo->view()->window();
        ASSERT_TRUE(popup->isVisible()) << name;
        sameFont(*popup, *window, std::string(name) + "'s list");
        sameFont(*combo->view(), *window, std::string(name) + "'s list view");
        combo->hidePopup();
    }

    ui::FolderDialog picker("Create Folders In ...");
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    sameFont(picker, interval, "the picker");
    for (QWidget* widget : picker.findChildren<QWidget*>()) {
        if (!widget->isWindow())
            sameFont(*widget, picker, "the picker's " + std::string(widget->metaObject()->className()));
    }
}

} // namespace
} // namespace tesselmo::testing
