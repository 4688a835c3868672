#pragma once

#include "lang/Messages.h"

#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QLabel;

namespace tesselmo::ui {

struct AppContext;

// A status message as a window writes it: the time stamp, the message's separator and its
// text looked up in the given language.
QString StatusMessage(const AppContext& context, std::string_view language, std::string_view separator,
                      const MessageDef& message);

// The separator the user's locale puts between hours and minutes, or ":" if it gives none.
std::string LocaleTimeSeparator();

// The separator the user's locale puts between groups of digits (possibly none).
std::string LocaleGroupSeparator();

// Status lines, and the few labels that must catch the eye, are written in red in every
// state of their window.
void PaintRed(QLabel& label);

// A window's status line: the one place where that window writes its messages, so that
// every new message reaches assistive technology once, as a change of the label's
// accessible name, whatever Qt would or would not tell on its own.
//
// - Write: a message. Shown at once and announced once. A text that says nothing (empty or
//   blanks only) is announced only when it clears a message that did say something.
//   Writing the text that is already shown announces it again, but not more often than
//   once per RepeatInterval, so a handler that writes the same message many times in a
//   row does not flood the listener.
// - WriteProgress: a step of a long run. Shown at once; the first step after any other
//   message is announced, later steps at most once per RepeatInterval, so progress is
//   heard without a message per tick. The run's final message goes through Write.
//
// The label's accessible name always holds the last announced text (one blank for a line
// that says nothing), which also keeps Qt from raising events of its own on each write.
class StatusLine {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::milliseconds RepeatInterval{2000};

    explicit StatusLine(QLabel& label, Clock clock = std::chrono::steady_clock::now);

    void Write(const QString& text);
    void WriteProgress(const QString& text);
    // After the label's text was set other than through this line (a window's translation
    // sets it from the language file): its accessible name follows what it shows, and a
    // change is announced, so a reader never hears a message that is gone.
    void Refresh();

private:
    bool DueAgain() const;
    void Announce(const QString& text);

    QPointer<QLabel> label_;
    Clock clock_;
    std::optional<std::chrono::steady_clock::time_point> lastAnnounced_;
    bool inProgress_ = false;
};

} // namespace tesselmo::ui
