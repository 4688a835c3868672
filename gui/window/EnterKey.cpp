#include "window/EnterKey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace tesselmo::ui {

namespace {

// One filter per window, watching each of its push buttons.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!button || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
            return false;
        // The keypad's Enter carries the keypad flag. Taken here whatever else it carries, so
        // that a dialog's buttons, which would also take Enter with Ctrl, Alt or Shift and
        // every repeat of a held key, behave as the other windows' do.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

void PressFocusedButtonsWithEnter(QWidget& window) {
    auto* filter = new EnterPressesButton(&window);
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->window() == &window)
            button->installEventFilter(filter);
    }
}

} // namespace tesselmo::ui
