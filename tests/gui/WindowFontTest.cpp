#include "GuiFixture.h"

#include "about/AboutWindow.h"
#include "settings/IntervalDialog.h"
#include "settings/TaskListDialog.h"

#include <QFont>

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
    for (QWidget* window : std::initializer_list<QWidget*>{&frmMain, &about, &interval, &task}) {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // Pop-up menus are windows of their own and take the desktop's menu font.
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

} // namespace
} // namespace tesselmo::testing
