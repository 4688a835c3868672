// What a window shows and drops during a long run, each piece alone: the busy cursor, and
// the gate that drops input.

#include "run/BusyCursor.h"
#include "run/InputGate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tesselmo::testing {
namespace {

void PostClick(QPushButton& button) {
    const QPointF at = QRectF(button.rect()).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QCoreApplication::postEvent(
            &button, new QMouseEvent(type, at, button.mapToGlobal(at), Qt::LeftButton,
                                     type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                     Qt::NoModifier));
    }
}

TEST(BusyCursor, ShowsTheBusyCursorAndGivesTheCursorBackHoweverTheScopeIsLeft) {
    {
        ui::BusyCursor busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    EXPECT_THROW(
        {
            ui::BusyCursor busy;
            throw std::runtime_error("disk gone");
        },
        std::runtime_error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Clicks still waiting when the gate ends are dropped with it; timers go on meanwhile.
TEST(InputGate, DropsInputStillWaitingAtItsEndButNotTimers) {
    QPushButton button(QStringLiteral("Go"));
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    bool timerRan = false;
    int escapes = 0;
    {
        ui::InputGate gate(button, [&] { ++escapes; });
        PostClick(button);
        QTimer::singleShot(0, [&] { timerRan = true; });
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(escapes, 0);

    // The same click without a gate does arrive.
    PostClick(button);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace tesselmo::testing
