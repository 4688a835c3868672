#pragma once

class QWidget;

namespace tesselmo::ui {

// The program's windows are laid out in fixed pixel positions for an 8 point Tahoma; where
// Tahoma is missing a font of similar width stands in, so nothing is clipped.
void ApplyWindowFont(QWidget& window);

// A frame that cannot be resized, with the title bar buttons asked for, centred on the
// screen when first shown.
void MakeFixedFrame(QWidget& window, bool minimiseButton);
void CentreOnScreen(QWidget& window);

} // namespace tesselmo::ui
