#include "input/LineSelect.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <optional>

namespace tesselmo::ui {

namespace {

class TripleClickFilter : public QObject {
public:
    explicit TripleClickFilter(QPlainTextEdit& box) : QObject(box.viewport()), box_(box) {
        box.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                doubleClickTime_ = mouse->timestamp();
                doubleClickAt_ = mouse->position().toPoint();
                sinceDoubleClick_.start();
            }
            return false;
        }
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool near = mouse->button() == Qt::LeftButton && sinceDoubleClick_.isValid() &&
                          (mouse->position().toPoint() - doubleClickAt_).manhattanLength() <
                              QApplication::startDragDistance();
        const auto interval = static_cast<quint64>(QApplication::doubleClickInterval());
        // The same test as the box's own: a press soon after a double click, close to it. The
        // events' own times, as the double click itself was found, not the time they are taken
        // in, which a busy machine may hold up.
        const bool triple = near && doubleClickTime_ && mouse->timestamp() - *doubleClickTime_ < interval;
        doubleClickTime_.reset();
        // The box itself takes every press as a triple click while the timer it started with
        // the double click runs, since it never sees the one taken here; it would then select
        // the whole paragraph. This one starts just before the box's, so it is given a little
        // longer, and the box's has run out when this has.
        constexpr quint64 BoxTimerLead = 20;
        const bool boxTriple =
            near && static_cast<quint64>(sinceDoubleClick_.elapsed()) < interval + BoxTimerLead;
        if (!triple && !boxTriple)
            return false;
        SelectLineAt(mouse->position().toPoint());
        return true;
    }

private:
    void SelectLineAt(QPoint at) {
        QTextCursor cursor = box_.cursorForPosition(at);
        const QTextBlock block = cursor.block();
        const QString text = block.text();
        const qsizetype inBlock = cursor.position() - block.position();
        const qsizetype start = inBlock == 0 ? -1 : text.lastIndexOf(QChar::LineSeparator, inBlock - 1);
        const qsizetype end = text.indexOf(QChar::LineSeparator, inBlock);
        cursor.setPosition(block.position() + static_cast<int>(start + 1));
        // With its line end: the line separator, or the paragraph's end where there is one.
        const int last =
            end < 0 ? block.position() + block.length() : block.position() + static_cast<int>(end) + 1;
        cursor.setPosition(std::min(last, box_.document()->characterCount() - 1), QTextCursor::KeepAnchor);
        box_.setTextCursor(cursor);
        box_.setFocus(Qt::MouseFocusReason);
    }

    QPlainTextEdit& box_;
    std::optional<quint64> doubleClickTime_;
    QPoint doubleClickAt_;
    QElapsedTimer sinceDoubleClick_;
};

} // namespace

void SelectLineOnTripleClick(QPlainTextEdit& box) {
    new TripleClickFilter(box);
}

} // namespace tesselmo::ui
