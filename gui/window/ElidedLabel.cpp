#include "window/ElidedLabel.h"

#include "window/TextConv.h"

#include <QPainter>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

namespace tesselmo::ui {

namespace {

bool IsSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

} // namespace

QString ElidePath(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // The last component with the separators around it, as in "/photos/2024/".
    qsizetype end = text.size();
    while (end > 0 && IsSeparator(text[end - 1]))
        --end;
    qsizetype start = end;
    while (start > 0 && !IsSeparator(text[start - 1]))
        --start;
    if (start > 1 && end > start) {
        const QString tail = text.mid(start - 1);
        const int room = width - metrics.horizontalAdvance(tail);
        if (room > 0) {
            const QString head = metrics.elidedText(text.left(start - 1), Qt::ElideRight, room);
            // The head must keep something of the start besides the ellipsis.
            if (head.size() > 1)
                return head + tail;
        }
    }
    return metrics.elidedText(text, Qt::ElideMiddle, width);
}

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

int ElidedLabel::Room() const {
    return Room(height());
}

int ElidedLabel::Room(int height) const {
    if (!parentWidget())
        return QWIDGETSIZE_MAX;
    int room = parentWidget()->width() - 2 * x();
    // A control to the right that shares any row of the label's height, or comes within
    // the gap above or below it, stops it a little short, whatever the font makes that
    // height (a short font's line ends just above Browse).
    for (const QWidget* sibling : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling == this || sibling->isHidden() || sibling->isWindow() || sibling->x() <= x())
            continue;
        const QRect other = sibling->geometry();
        if (other.top() < y() + height + SiblingGap && other.bottom() + SiblingGap >= y())
            room = std::min(room, sibling->x() - SiblingGap - x());
    }
    return std::max(0, room);
}

QString ElidedLabel::ShownText() const {
    return ElidePath(text(), fontMetrics(), contentsRect().width());
}

void ElidedLabel::FitToText(int textWidth, int height) {
    resize(std::min(textWidth, Room(height)), height);
    UpdateToolTip();
}

void ElidedLabel::SetToolTipNote(const QString& note) {
    note_ = note;
    UpdateToolTip();
}

void ElidedLabel::UpdateToolTip() {
    QString tip = IsElided() ? text() : QString();
    if (!note_.isEmpty())
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + note_;
    setToolTip(Qt::mightBeRichText(tip) ? PlainTextAsHtml(tip) : tip);
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine,
                          palette(), isEnabled(), ShownText(), foregroundRole());
}

} // namespace tesselmo::ui
