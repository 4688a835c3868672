#include "window/LabelText.h"

#include "window/ElidedLabel.h"

#include <QLabel>
#include <QVariant>

#include <algorithm>

namespace tesselmo::ui {

namespace {

bool IsTextLabel(const QLabel& label) {
    return label.property("componentKind").toString() != QLatin1String("image") && label.pixmap().isNull() &&
           !label.movie();
}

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

} // namespace tesselmo::ui
