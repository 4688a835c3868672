#pragma once

#include "lang/StatusMessage.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

class QLabel;

namespace tesselmo::ui {

struct AppContext;

// The separator the user's locale puts between hours and minutes, or ":" if it gives none.
std::string LocaleTimeSeparator();

// The separator the user's locale puts between groups of digits (possibly none).
std::string LocaleGroupSeparator();

// Status lines, and the few labels that must catch the eye, are written in red in every
// state of their window.
void PaintRed(QLabel& label);

// A window's status line: the one way its messages reach the label. The line puts the time
// stamp before them, from the context's clock and time separator; the core composes what
// follows the stamp. A message's details become the label's tooltip and accessible
// description, and go with the next message (a tooltip the window's translation gave the
// label is left alone while no message has details).
//
// Every new message reaches assistive technology once, as a change of the label's
// accessible name, whatever Qt would or would not tell on its own:
// - Show, ShowUnstamped: a message, shown at once and announced once. A text that says
//   nothing (empty or blanks only) is announced only when it clears a message that did say
//   something. Showing the text that is already shown announces it again, but not more
//   often than once per RepeatInterval, so a handler that writes the same message many
//   times in a row does not flood the listener.
// - ShowProgress: a step of a long run. Shown at once; the first step after any other
//   message is announced, later steps at most once per RepeatInterval (on the context's
//   monotonic clock), so progress is heard without a message per tick. The run ends with a
//   message, or with RestoreBeforeProgress.
//
// The label's accessible name always holds the last announced text (one blank for a line
// that says nothing), which also keeps Qt from raising events of its own on each write.
// Shown tells of every text written, as it is written.
class StatusLine : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds RepeatInterval{2000};

    // The context must outlive the line; the label may go first.
    StatusLine(QLabel& label, const AppContext& context);

    // The time stamp, then the message's text; its details replace those of the last one.
    void Show(const StatusMessage& message);
    // A message shown as it is, without a time stamp (the digit filter's warning, or the
    // empty message that clears it).
    void ShowUnstamped(const StatusMessage& message);
    // The time stamp, then the step of a run. The first step after a message keeps what the
    // line showed until then, details included, for RestoreBeforeProgress.
    void ShowProgress(std::string_view text);
    // For a run that ends without a message of its own: when its progress is shown, the line
    // shows again what it showed before the first step, details included; otherwise it is
    // left as it is.
    void RestoreBeforeProgress();
    // After the label's text was set other than through this line (a window's translation
    // sets it from the language file): its accessible name follows what it shows, and a
    // change is announced, so a reader never hears a message that is gone.
    void Refresh();

signals:
    void Shown(const QString& text, bool progress);

private:
    // What the line shows: its text, and its details as tooltip and accessible description.
    struct Snapshot {
        QString text;
        QString toolTip;
        QString description;
    };

    QString Stamped(std::string_view text) const;
    void WriteMessage(const QString& text, const QString& details);
    void Write(const QString& text);
    void SetDetails(const QString& toolTip, const QString& description);
    bool DueAgain() const;
    void Announce(const QString& text);

    QPointer<QLabel> label_;
    const AppContext& context_;
    std::optional<std::chrono::steady_clock::time_point> lastAnnounced_;
    bool inProgress_ = false;
    Snapshot beforeProgress_;
};

} // namespace tesselmo::ui
