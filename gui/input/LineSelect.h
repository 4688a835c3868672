#pragma once

class QPlainTextEdit;

namespace tesselmo::ui {

// A triple click in the text box selects the one line under the pointer with its line end,
// also where several lines share a paragraph joined by line separators (the box's own
// triple click would take the whole paragraph). So does every further press close to the
// double click while the double-click interval lasts, which the box would take as a triple
// click too. Belongs to the box's viewport.
void SelectLineOnTripleClick(QPlainTextEdit& box);

} // namespace tesselmo::ui
