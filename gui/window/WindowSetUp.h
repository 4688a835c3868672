#pragma once

#include <QSize>

#include <functional>
#include <utility>

class QWidget;

namespace tesselmo::ui {

// How one program window differs from the others when it is set up; every other step is
// the same for all of them.
struct WindowSetUp {
    // The main window: minimised on its own, the size its layout asks for, translated by
    // itself whenever the language is switched.
    static WindowSetUp MainWindow();
    // A window of the main one (About and the settings dialogs): a dialog of the given size,
    // translated by translate on each showing.
    static WindowSetUp Dialog(QSize fixedSize, std::function<void()> translate);
    // The folder picker: a dialog the user may resize, since a tree of folders can be
    // deep and its names long; made anew, and translated, each time it is opened.
    static WindowSetUp ResizableDialog();

    // Announced to assistive technology as a dialog: every window but the main one.
    bool dialog = true;
    // A minimise button in the title bar, besides the close button.
    bool minimiseButton = false;
    // A frame the user may resize, starting at the size the window's code gives it; the
    // window keeps the title bar buttons of its kind.
    bool resizable = false;
    // The window's fixed size. Left empty, the window keeps the size its layout asks for.
    QSize fixedSize;
    // Translates the window into the language in force. Run, guarded, each time the program
    // shows the window (not when the window system shows it again, as after a restore),
    // before it is painted. Left empty, the window is translated by its own code.
    std::function<void()> translate;
};

// Sets up a program window around makeControls, which makes its controls, so that every
// window looks and behaves alike:
// - before the controls exist: the dialog mark (a reader that listens may ask for the
//   window as soon as the layout sets its title) and the program's font (the controls take
//   it as they are made, not again after);
// - after: a frame that cannot be resized (unless asked for), Enter on the focused push
//   button, every label kept the size of its text, the window centred the first time it
//   is shown, and the translation on each showing.
// Call it first in the window's constructor.
void SetUpWindowMadeBy(QWidget& window, const std::function<void()>& makeControls, WindowSetUp setUp);

// The same for a window whose controls come from its layout file, through form.setupUi.
template <typename Window, typename Form> void SetUpWindow(Window& window, Form& form, WindowSetUp setUp) {
    SetUpWindowMadeBy(
        window, [&] { form.setupUi(&window); }, std::move(setUp));
}

} // namespace tesselmo::ui
