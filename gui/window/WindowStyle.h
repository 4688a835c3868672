#pragma once

class QIcon;
class QPixmap;
class QWidget;

namespace tesselmo::ui {

// The program's windows are laid out in fixed pixel positions for an 8 point Tahoma; where
// Tahoma is missing a font of similar width stands in, so nothing is clipped. From the first
// call on, every menu and tooltip of the program shows in that font too.
void ApplyWindowFont(QWidget& window);

// A frame that cannot be resized, with the title bar buttons asked for.
void MakeFixedFrame(QWidget& window, bool minimiseButton);
// Moves the window so that its frame, as the window system knows it now, is centred on the
// available area of its screen.
void CentreOnScreen(QWidget& window);

// Centres the window's frame, title bar included, the first time it is shown; later
// showings keep where the user put it. Call it as the window is shown. A frame that
// the window system adds only after the showing is centred once more when it arrives.
void CentreOnFirstShow(QWidget& window);

// The largest picture a window carries. Window managers draw a window's own icon in title
// bars, task bars and window switchers, at most this size; larger pictures of the icon theme
// reach the desktop through the desktop entry. Each picture a window carries is converted
// and sent to the window system as the window is made, and the 256 pixel one alone would be
// nearly three quarters of that work.
inline constexpr int LargestWindowIconSide = 128;

// The program's icon, the icon of the main and About windows: every size of the desktop's
// icon theme (32 bits per pixel) up to LargestWindowIconSide, so the window system never has
// to scale one; the 48 x 48 picture is the one of the Windows icon.
QIcon ProgramIcon();

// The About window's logo for a screen of the given device pixel ratio. Its logical size is
// always that of the 360 x 90 picture; at a ratio of 2 it is the picture drawn at twice the
// resolution, pixel for pixel, and at other ratios above 1 that picture resampled once to
// the screen's pixels.
QPixmap LogoPixmap(double devicePixelRatio);

} // namespace tesselmo::ui
