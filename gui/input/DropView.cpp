#include "input/DropView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace tesselmo::ui {

namespace {

class DropViewFilter : public QObject {
public:
    explicit DropViewFilter(QPlainTextEdit& box) : QObject(box.viewport()), box_(box) {
        box.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Drop || inDrop_)
            return false;
        QScrollBar& bar = *box_.verticalScrollBar();
        const int before = bar.value();
        // The box takes the drop now, every other filter of its viewport included, and its view
        // is put right after.
        inDrop_ = true;
        QCoreApplication::sendEvent(watched, event);
        inDrop_ = false;
        if (bar.value() != before) {
            bar.setValue(before);
            box_.ensureCursorVisible();
        }
        return true;
    }

private:
    QPlainTextEdit& box_;
    bool inDrop_ = false;
};

} // namespace

void KeepViewOnDrop(QPlainTextEdit& box) {
    new DropViewFilter(box);
}

} // namespace tesselmo::ui
