#pragma once

#include <QString>

class QAction;

namespace tesselmo::ui {

// Menus, buttons, check boxes and group boxes show "&" as the marker of an access key.
// Captions from language files are plain text, so they are stored with every "&" doubled
// and read back with it single: what is set is what is shown and what a click yields.
QString EscapeAccessKeys(const QString& caption);
// The caption as shown: "&&" gives "&", and a single "&" (a marker set by someone else) is
// dropped.
QString UnescapeAccessKeys(const QString& text);

QString MenuCaption(const QAction& action);
void SetMenuCaption(QAction& action, const QString& caption);

} // namespace tesselmo::ui
