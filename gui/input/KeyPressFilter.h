#pragma once

#include "window/ErrorBox.h"

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace tesselmo::ui {

// The characters a key press types into an edit box. A combination with Ctrl types the
// control character of its key (Ctrl with a letter or one of @ [ \ ] ^ _ gives 0 to 31,
// Ctrl+Backspace DEL, Ctrl+Enter a line feed, Ctrl+Space a blank) and any other one
// nothing; Ctrl together with Alt (AltGr) types what the event says. Tab, Backtab and
// Delete type nothing.
QString TypedText(const QKeyEvent& event);

// Shows each character typed into a widget, by a key press or committed by an input
// method, to onKey before the widget sees it; onKey discards a character by setting it to
// the null character, and then the widget sees nothing of that key press or commit. Keys
// that type nothing reach the widget unfiltered. onKey runs guarded: an error goes to the
// error box and the keystroke is let through.
class KeyPressFilter : public QObject {
public:
    // Belongs to the widget and lives as long as it does.
    KeyPressFilter(QWidget& widget, std::function<void(QChar& key)> onKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when any character of text was discarded.
    bool Discards(const QString& text);

    QWidget& widget_;
    std::function<void(QChar& key)> onKey_;
};

// Runs a window's key-press handler on each character typed into the widget, as above.
template <typename Window> void OnKeyPress(QWidget& widget, Window* window, void (Window::*handler)(QChar&)) {
    new KeyPressFilter(widget, [window, handler](QChar& key) { (window->*handler)(key); });
}

} // namespace tesselmo::ui
