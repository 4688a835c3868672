#pragma once

class QPlainTextEdit;

namespace tesselmo::ui {

// What assistive technology is told when the text box's text changes: the inserted text with
// "\n" wherever a line ends, paragraph end or line separator alike, as LineTextInterface reads
// the text (the box's own events hand both over raw). Offsets are the box's character
// positions, the same in either reading. Follows every document the box is given. Belongs to
// the box.
void TellTextChangesAsLines(QPlainTextEdit& box);

} // namespace tesselmo::ui
