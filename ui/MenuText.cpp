/*
 * Translates captions between plain text and the escaped text a QAction holds.
 */
#include "ui/MenuText.h"

#include <QAction>

namespace tesselmo::ui {

QString MenuCaption(const QAction& action) {
    QString caption = action.text();
    // Pairs match from left to right: "&&&&" gives "&&", and a lone "&" stays.
    caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return caption;
}

void SetMenuCaption(QAction& action, const QString& caption) {
    QString escaped = caption;
    escaped.replace(u'&', QStringLiteral("&&"));
    action.setText(escaped);
}

} // namespace tesselmo::ui
