#pragma once

class QMainWindow;
class QMenu;

namespace tesselmo::ui {

// F10 leads into the window's menu bar and opens firstMenu, as on other desktops: the
// menu bar then has the keyboard as after a tap of Alt, so Left and Right lead along it
// and Enter runs an item that has no menu of its own.
void OpenMenuOnF10(QMainWindow& window, QMenu& firstMenu);

} // namespace tesselmo::ui
