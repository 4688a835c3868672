#pragma once

#include <QString>

class QAction;

namespace tesselmo::ui {

// A menu shows "&" as the marker of an access key. Captions from language files are plain
// text, so they are stored with every "&" doubled and read back with it single: what is
// set is what is shown and what a click yields.
QString MenuCaption(const QAction& action);
void SetMenuCaption(QAction& action, const QString& caption);

} // namespace tesselmo::ui
