#pragma once

class QPlainTextEdit;

namespace tesselmo::ui {

// The text box's word-wise keys (Ctrl+Left/Right, with Shift to select, Ctrl+Backspace,
// Ctrl+Delete) and its delete to the line's end take a line separator for the paragraph end
// it stands for, as where several lines share a paragraph: at a line's start or end such a
// key crosses only that line end, and inside a line it goes no further than the line's
// start or end. Elsewhere the box's own keys do as they always did. Belongs to the box.
void StopWordKeysAtLineEnds(QPlainTextEdit& box);

} // namespace tesselmo::ui
