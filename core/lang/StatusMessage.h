#pragma once

#include "folders/FolderOutcome.h"
#include "lang/Messages.h"
#include "platform/Clock.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tesselmo {

// A message as a window's status line shows it: the text that follows the time stamp,
// separator included, and the details that go with it, plain text for the line's tooltip
// and accessible description (empty when it has none).
struct StatusMessage {
    std::string text;
    std::string details;
};

// "hh:mm:ss": hours 00..23, minutes, seconds, two digits each, joined by the locale's time
// separator, or ":" when the locale gives none.
std::string FormatTimeStamp(const LocalTime& time, std::string_view timeSeparator);

// "failed/total", the figures of a partial failure as the status line shows them.
std::string FailureCount(const FolderOutcome& outcome);

// "kept/total", the same for the folders Remove kept.
std::string KeptCount(const FolderOutcome& outcome);

// A count with its digits grouped in threes from the right by groupSeparator
// (12345 with "," gives "12,345").
std::string GroupedCount(std::size_t value, std::string_view groupSeparator);

// "done/total" with grouped digits, the figures of a run in progress or stopped.
std::string ProgressCount(std::size_t done, std::size_t total, std::string_view groupSeparator);

// The text of a message in the language in force, as GetMessageText gives it: the built-in
// text when the language has none, so a message looked up with an empty one tells whether
// the language has it.
using MessageLookup = std::function<std::string(const MessageDef& message)>;

// The language's text for message; for a language file made before message was, the text
// it has for the message that message took over from; else message's built-in text.
std::string TextOrFormer(const MessageDef& message, const MessageDef& former, const MessageLookup& text);

// A message that stands alone: its separator, then its text exactly as looked up, leading
// blanks included; no details.
StatusMessage MessageStatus(std::string_view separator, const MessageDef& message, const MessageLookup& text);

// The two commands that run over the lines of the list, each with its own messages.
enum class FolderCommand { Create, Undo };

// What the status line says after its time stamp once Create or Undo has ended, separator
// included: two blanks, then, when lines failed because the target folder went, TargetGone
// and one blank, then one outcome by precedence:
//  - a stopped run: "Cancelled after done/total folders created" (Undo: "folders deleted"),
//    followed by "; failed: n/done" and "; kept because they are not empty: n/done" for
//    those among the lines done;
//  - failed lines: "failed/total " and the command's failure text, followed by
//    " Kept because they are not empty: kept/total" when Undo also kept folders;
//  - folders Undo kept: "kept/total " and DeleteKept;
//  - an Undo of lines none of which had a folder to remove: DeleteNoneThere;
//  - otherwise the command's own message, exactly as looked up (an empty list included).
// Figures stand outside the looked-up texts, so no translation can lose them. The details
// are the failed lines, as FailedLinesDescription tells them.
//
// A cancel's text for what was cut short falls back, in a language file that lacks it, to
// what that file has for the text every cancel shared before (CancelledFolders; for a
// Preview CancelledNames), and only then to the built-in English text.
StatusMessage FolderOutcomeStatus(FolderCommand command, const FolderOutcome& outcome,
                                  const MessageLookup& text, std::string_view groupSeparator);

// The same while a run goes: "  done/total " and the command's progress text.
std::string FolderProgressStatus(FolderCommand command, std::size_t done, std::size_t total,
                                 const MessageLookup& text, std::string_view groupSeparator);

// While a long Preview builds its names: "  done/total " and PreviewProgress.
std::string PreviewProgressStatus(std::size_t done, std::size_t total, const MessageLookup& text,
                                  std::string_view groupSeparator);

// A Preview stopped by the user: "  Cancelled after done/total names previewed", its last
// text falling back as a Create's does.
StatusMessage PreviewCancelStatus(std::size_t done, std::size_t total, const MessageLookup& text,
                                  std::string_view groupSeparator);

// The separator before the task list dialog's Add message: "  Task N  " with the slot the
// task went into, or one blank when it went into none.
std::string TaskSlotSeparator(int slot);

// The words for why a line failed.
const MessageDef& FaultMessage(LineFault fault);

// Plain text for the status line's tooltip and accessible description after a run with
// failures: FailedLinesTitle, then one line per failed line the outcome tells of, at most
// FailedLinesTold ("Line 3: ../x — " and the reason), then "n more lines failed" for the
// rest. Empty when no line failed.
std::string FailedLinesDescription(const FolderOutcome& outcome, const MessageLookup& text);

} // namespace tesselmo
