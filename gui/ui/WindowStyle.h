#pragma once

class QIcon;
class QWidget;

namespace tesselmo::ui {

// The program's windows are laid out in fixed pixel positions for an 8 point Tahoma; where
// Tahoma is missing a font of similar width stands in, so nothing is clipped.
void ApplyWindowFont(QWidget& window);

// A frame that cannot be resized, with the title bar buttons asked for, centred on the
// screen when first shown.
void MakeFixedFrame(QWidget& window, bool minimiseButton);
void CentreOnScreen(QWidget& window);

// Centres the window the first time it is shown; later showings keep where the user put it.
// Call it from the window's show event.
void CentreOnFirstShow(QWidget& window);

// The program's icon (48 x 48, 32 bits per pixel), the icon of the main and About windows.
QIcon ProgramIcon();

} // namespace tesselmo::ui
