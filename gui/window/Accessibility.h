#pragma once

#include <QString>

class QGroupBox;
class QLabel;
class QWidget;

namespace tesselmo::ui {

// What assistive technology (a screen reader, through AT-SPI on Linux) is told about the
// windows beyond Qt's defaults. Install once, after the application object exists and
// before any window is made: an interface that Qt has already handed out stays as it is.
//
// - A plain container lists only the children that would be shown with it, so a control
//   kept hidden for good is not offered as if it were there.
// - A window marked with MarkAsDialog is a dialog, named by its title.
// - A plain text box reads a line break as "\n" wherever a line ends (LineTextInterface).
void InstallAccessibility();

// Announces a top-level window of ours that is made as a plain widget as a dialog. Call it
// first in the constructor: an interface Qt has handed out for the window is kept.
void MarkAsDialog(QWidget& window);

// A control takes its accessible name from the text that stands beside it, as shown: no
// "&" is taken as an access key and none is dropped. Call again whenever the text changes.
void NameAfter(QWidget& control, const QString& text);
void NameAfter(QWidget& control, const QLabel& label);
// The group's title as shown: its access-key escaping ("&&" for "&") is dropped.
void NameAfter(QWidget& control, const QGroupBox& group);

} // namespace tesselmo::ui
