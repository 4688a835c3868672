#pragma once

class QWidget;

namespace tesselmo::ui {

// Enter (either key) presses the push button that has the keyboard, as Space does, for
// every push button of window that exists at the call. A held key presses it once, and
// Enter with Ctrl, Alt or Shift presses nothing. Every other control (an edit box, the
// list, a menu, a tree) keeps Enter as it is.
void PressFocusedButtonsWithEnter(QWidget& window);

} // namespace tesselmo::ui
