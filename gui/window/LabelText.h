#pragma once

class QLabel;
class QString;

namespace tesselmo::ui {

// The windows are laid out at fixed positions, and their labels take the size of their
// text there: the top-left corner stays where the layout puts it, and the label is as wide
// and as high as its text, blanks included. An ElidedLabel grows only as far as it has
// room. Labels that show a picture are left as they are.
void FitLabelToText(QLabel& label);

// Sets a label's text and fits the label to it at once.
void SetLabelText(QLabel& label, const QString& text);

} // namespace tesselmo::ui
