#include "window/LabelFit.h"

#include "window/ElidedLabel.h"

#include <QEvent>
#include <QLabel>
#include <QVariant>

#include <algorithm>

namespace tesselmo::ui {

namespace {

bool IsTextLabel(const QLabel& label) {
    return label.property("componentKind").toString() != QLatin1String("image") && label.pixmap().isNull() &&
           !label.movie();
}

void FitLabelsIn(QWidget& parent) {
    for (QObject* child : parent.children()) {
        if (auto* label = qobject_cast<QLabel*>(child))
            FitLabelToText(*label);
    }
}

// Fits the labels of watched containers on each new layout, and the window's on each show.
class LabelFitter : public QObject {
public:
    explicit LabelFitter(QWidget& window) : QObject(&window), window_(window) {}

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest && watched->isWidgetType())
            FitLabelsIn(*static_cast<QWidget*>(watched));
        else if (event->type() == QEvent::Show && watched == &window_)
            FitAll();
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

void FitLabelToText(QLabel& label) {
    if (!IsTextLabel(label) || label.wordWrap())
        return;
    // The size hint leaves out trailing blanks, which take room in the text as shown.
    const QSize hint = label.sizeHint();
    const int frame = label.width() - label.contentsRect().width();
    const int width = std::max(hint.width(), frame + 2 * label.margin() +
                                                 label.fontMetrics().horizontalAdvance(label.text()));
    if (auto* elided = qobject_cast<ElidedLabel*>(&label))
        elided->FitToText(width, hint.height());
    else
        label.resize(width, hint.height());
}

void SetLabelText(QLabel& label, const QString& text) {
    label.setText(text);
    FitLabelToText(label);
}

void KeepLabelsFitted(QWidget& window) {
    auto* fitter = new LabelFitter(window);
    window.installEventFilter(fitter);
    fitter->FitAll();
}

} // namespace tesselmo::ui
