#include "window/WindowSetUp.h"

#include "input/EnterKey.h"
#include "window/Accessibility.h"
#include "window/ErrorBox.h"
#include "window/LabelFit.h"
#include "window/WindowStyle.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

#include <utility>

namespace tesselmo::ui {

namespace {

// Translates the window and centres it when it is shown.
class ShowWatch : public QObject {
public:
    ShowWatch(QWidget& window, std::function<void()> translate)
        : QObject(&window), window_(window), translate_(std::move(translate)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == &window_) {
            if (translate_ && !event->spontaneous())
                RunGuarded(translate_);
            CentreOnFirstShow(window_);
        }
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> translate_;
};

} // namespace

WindowSetUp WindowSetUp::MainWindow() {
    WindowSetUp setUp;
    setUp.dialog = false;
    setUp.minimiseButton = true;
    return setUp;
}

WindowSetUp WindowSetUp::Dialog(QSize fixedSize, std::function<void()> translate) {
    WindowSetUp setUp;
    setUp.fixedSize = fixedSize;
    setUp.translate = std::move(translate);
    return setUp;
}

namespace detail {

void BeforeControls(QWidget& window, const WindowSetUp& setUp) {
    if (setUp.dialog)
        MarkAsDialog(window);
    ApplyWindowFont(window);
}

void AfterControls(QWidget& window, WindowSetUp setUp) {
    MakeFixedFrame(window, setUp.minimiseButton);
    if (setUp.fixedSize.isValid())
        window.setFixedSize(setUp.fixedSize);
    else if (QLayout* layout = window.layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    PressFocusedButtonsWithEnter(window);
    KeepLabelsFitted(window);
    new ShowWatch(window, std::move(setUp.translate));
}

} // namespace detail

} // namespace tesselmo::ui
