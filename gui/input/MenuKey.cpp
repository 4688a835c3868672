#include "input/MenuKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace tesselmo::ui {

namespace {

// Qt has no call that puts the menu bar into its keyboard mode; a tap of Alt does.
void OpenMenuByKeyboard(QMainWindow& window, QMenu& firstMenu) {
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
    QMenuBar* bar = window.menuBar();
    if (bar->hasFocus()) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &down);
    } else {
        // A style without Alt navigation: the menu opens all the same.
        bar->setActiveAction(firstMenu.menuAction());
    }
}

} // namespace

void OpenMenuOnF10(QMainWindow& window, QMenu& firstMenu) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    QObject::connect(key, &QShortcut::activated, &window,
                     [&window, &firstMenu] { OpenMenuByKeyboard(window, firstMenu); });
}

} // namespace tesselmo::ui
