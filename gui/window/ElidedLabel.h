#pragma once

#include <QLabel>

namespace tesselmo::ui {

// A one-line label for a path. Sized by FitLabelToText, it grows with its text as far as
// its parent leaves room (as much margin on the right as the layout gives it on the
// left, and a gap before any control beside it, such as a button below whose top edge it
// would reach); a longer text is shown shortened in the middle, keeping its start and its last
// component, with the whole text as the label's tooltip, shown as plain text. text() is
// always the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The widest the label may grow from where it stands, at its present height or at the
    // given one.
    int Room() const;
    int Room(int height) const;

    // What the label keeps free before a control to its right.
    static constexpr int SiblingGap = 6;
    // What the label shows at its present width.
    QString ShownText() const;
    bool IsElided() const { return ShownText() != text(); }

    // Takes the width of the text up to Room(), and shows the whole text as the tooltip
    // exactly while it is shortened.
    void FitToText(int textWidth, int height);

    // A line the tooltip always shows, below the whole text where that is shown; none when
    // empty. Plain text, like the label's own.
    void SetToolTipNote(const QString& note);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateToolTip();

    QString note_;
};

// text shortened to fit width: the middle of a path gives way first, so the start and the
// last component (a folder's own name) stay; where even that does not fit, or the text is
// no path, the middle of the whole text.
QString ElidePath(const QString& text, const QFontMetrics& metrics, int width);

} // namespace tesselmo::ui
