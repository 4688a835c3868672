#pragma once

class QPlainTextEdit;

namespace tesselmo::ui {

// Text dropped into the text box leaves its view where it was, scrolled only as far as the
// caret needs. The box brings the caret into view before its layout has taken the drop, and
// where a paragraph holds many lines joined by line separators, one that the drop splits
// still counts its old lines then, so the view would jump. Belongs to the box's viewport.
void KeepViewOnDrop(QPlainTextEdit& box);

} // namespace tesselmo::ui
