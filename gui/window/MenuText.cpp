#include "window/MenuText.h"

#include <QAction>

namespace tesselmo::ui {

QString EscapeAccessKeys(const QString& caption) {
    QString escaped = caption;
    escaped.replace(u'&', QStringLiteral("&&"));
    return escaped;
}

QString UnescapeAccessKeys(const QString& text) {
    QString caption;
    caption.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                caption += u'&';
                ++i;
            }
            continue;
        }
        caption += text[i];
    }
    return caption;
}

QString MenuCaption(const QAction& action) {
    return UnescapeAccessKeys(action.text());
}

void SetMenuCaption(QAction& action, const QString& caption) {
    action.setText(EscapeAccessKeys(caption));
}

} // namespace tesselmo::ui
