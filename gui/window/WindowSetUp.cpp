#include "window/WindowSetUp.h"

#include "window/Accessibility.h"
#include "window/EnterKey.h"
#include "window/ErrorBox.h"
#include "window/LabelText.h"
#include "window/WindowStyle.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <utility>

namespace tesselmo::ui {

namespace {

void FitLabelsIn(QWidget& parent) {
    for (QObject* child : parent.children()) {
        if (auto* label = qobject_cast<QLabel*>(child))
            FitLabelToText(*label);
    }
}

// What a set-up window does as it goes: it translates itself and is centred when shown,
// and keeps its labels the size of their text. The windows are laid out at fixed
// positions, so a label is fitted at once, each time the window is shown, and whenever its
// text or font changes while the window is shown (Qt then asks the label's parent to lay
// it out again, before anything is painted).
class SetUpWindowWatch : public QObject {
public:
    SetUpWindowWatch(QWidget& window, std::function<void()> translate)
        : QObject(&window), window_(window), translate_(std::move(translate)) {
        window.installEventFilter(this);
        FitAll();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest && watched->isWidgetType()) {
            FitLabelsIn(*static_cast<QWidget*>(watched));
        } else if (event->type() == QEvent::Show && watched == &window_) {
            if (translate_ && !event->spontaneous())
                RunGuarded(translate_);
            CentreOnFirstShow(window_);
            FitAll();
        }
        return false;
    }

private:
    // Installing the filter again on a container only moves it to the front.
    void Watch(QWidget& container) { container.installEventFilter(this); }

    // Labels made after the window (by code of its own) are taken in at the next showing.
    void FitAll() {
        for (QLabel* label : window_.findChildren<QLabel*>()) {
            if (label->window() != &window_)
                continue;
            if (label->parentWidget())
                Watch(*label->parentWidget());
            FitLabelToText(*label);
        }
    }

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

WindowSetUp WindowSetUp::ResizableDialog() {
    WindowSetUp setUp;
    setUp.resizable = true;
    return setUp;
}

void SetUpWindowMadeBy(QWidget& window, const std::function<void()>& makeControls, WindowSetUp setUp) {
    if (setUp.dialog)
        MarkAsDialog(window);
    ApplyWindowFont(window);
    makeControls();
    if (!setUp.resizable) {
        MakeFixedFrame(window, setUp.minimiseButton);
        if (setUp.fixedSize.isValid())
            window.setFixedSize(setUp.fixedSize);
        else if (QLayout* layout = window.layout())
            layout->setSizeConstraint(QLayout::SetFixedSize);
    }
    PressFocusedButtonsWithEnter(window);
    new SetUpWindowWatch(window, std::move(setUp.translate));
}

} // namespace tesselmo::ui
