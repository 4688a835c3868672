#include "lang/StatusMessage.h"

namespace tesselmo {

namespace {

void AppendTwoDigits(std::string& out, int value) {
    // Keeps the result at exactly two digits for out-of-range input: -5 gives "00" and 123 gives
    // "23".
    value = value < 0 ? 0 : value % 100;
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

} // namespace

std::string FormatTimeStamp(const LocalTime& time, std::string_view timeSeparator) {
    const std::string_view separator = timeSeparator.empty() ? std::string_view(":") : timeSeparator;
    std::string stamp;
    AppendTwoDigits(stamp, time.hour);
    stamp += separator;
    AppendTwoDigits(stamp, time.minute);
    stamp += separator;
    AppendTwoDigits(stamp, time.second);
    return stamp;
}

std::string FailureCount(const FolderOutcome& outcome) {
    return std::to_string(outcome.failed) + "/" + std::to_string(outcome.total);
}

std::string KeptCount(const FolderOutcome& outcome) {
    return std::to_string(outcome.kept) + "/" + std::to_string(outcome.total);
}

std::string GroupedCount(std::size_t value, std::string_view groupSeparator) {
    const std::string digits = std::to_string(value);
    std::string text;
    // Room for an upper bound of separators: six digits reserve two, though "123,456" uses one.
    text.reserve(digits.size() + digits.size() / 3 * groupSeparator.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before a digit when the digits left, this one included, are a multiple
        // of three. In 12345 that happens at i = 2, giving "12,345"; the test of i keeps 123456
        // from starting with a separator.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += groupSeparator;
        text += digits[i];
    }
    return text;
}

std::string ProgressCount(std::size_t done, std::size_t total, std::string_view groupSeparator) {
    return GroupedCount(done, groupSeparator) + "/" + GroupedCount(total, groupSeparator);
}

StatusMessage MessageStatus(std::string_view separator, const MessageDef& message,
                            const MessageLookup& text) {
    return {std::string(separator) + text(message), {}};
}

namespace {

struct CommandMessages {
    MessageDef done;
    MessageDef failed;
    MessageDef progress;
    MessageDef cancelled;
};

CommandMessages MessagesOf(FolderCommand command) {
    if (command == FolderCommand::Create)
        return {msg::CreateResult, msg::CreateFailed, msg::CreateProgress, msg::CancelledCreated};
    return {msg::DeleteResult, msg::DeleteFailed, msg::DeleteProgress, msg::CancelledDeleted};
}

// "Cancelled after done/total " and what the run was doing, or what a cancel said before
// the commands were told apart.
std::string CancelledAfter(std::size_t done, std::size_t total, const MessageDef& doing,
                           const MessageDef& former, const MessageLookup& text,
                           std::string_view groupSeparator) {
    return text(msg::CancelledAfter) + " " + ProgressCount(done, total, groupSeparator) + " " +
           TextOrFormer(doing, former, text);
}

// "  done/total " and the run's progress text.
std::string ProgressStatus(std::size_t done, std::size_t total, const MessageDef& progress,
                           const MessageLookup& text, std::string_view groupSeparator) {
    return "  " + ProgressCount(done, total, groupSeparator) + " " + text(progress);
}

// " text count/of" when count is not 0, the figures grouped as a cancel's are.
std::string PartIfAny(const MessageLookup& text, const MessageDef& message, std::size_t count, std::size_t of,
                      std::string_view groupSeparator) {
    // A zero count drops the whole clause, wording included, so a clean cancel ends right after
    // the folder count.
    if (count == 0)
        return {};
    return text(message) + " " + ProgressCount(count, of, groupSeparator);
}

std::string OutcomeBody(FolderCommand command, const FolderOutcome& outcome, const MessageLookup& text,
                        std::string_view groupSeparator) {
    const CommandMessages messages = MessagesOf(command);
    if (outcome.Stopped())
        return CancelledAfter(outcome.done, outcome.total, messages.cancelled, msg::CancelledFolders, text,
                              groupSeparator) +
               PartIfAny(text, msg::CancelledFailed, outcome.failed, outcome.done, groupSeparator) +
               PartIfAny(text, msg::CancelledKept, outcome.kept, outcome.done, groupSeparator);
    // Failed lines outrank kept folders: they are what the user has to look into, while a
    // folder kept because it holds something is Undo doing its job.
    if (outcome.failed > 0) {
        std::string body = FailureCount(outcome) + " " + text(messages.failed);
        if (outcome.kept > 0)
            body += " " + text(msg::KeptToo) + " " + KeptCount(outcome);
        return body;
    }
    if (outcome.kept > 0)
        return KeptCount(outcome) + " " + text(msg::DeleteKept);
    // The rules' own message says "Deleted", which would be untrue when nothing was there.
    if (command == FolderCommand::Undo && outcome.total > 0 && outcome.removed == 0)
        return text(msg::DeleteNoneThere);
    return text(messages.done);
}

} // namespace

std::string TextOrFormer(const MessageDef& message, const MessageDef& former, const MessageLookup& text) {
    // Looked up without a built-in text, a message the file does not have comes back empty.
    if (std::string own = text({message.key, {}}); !own.empty())
        return own;
    if (std::string old = text({former.key, {}}); !old.empty())
        return old;
    return std::string(message.builtin);
}

StatusMessage FolderOutcomeStatus(FolderCommand command, const FolderOutcome& outcome,
                                  const MessageLookup& text, std::string_view groupSeparator) {
    StatusMessage status{"  ", FailedLinesDescription(outcome, text)};
    if (outcome.targetGone)
        status.text += text(msg::TargetGone) + " ";
    status.text += OutcomeBody(command, outcome, text, groupSeparator);
    return status;
}

std::string FolderProgressStatus(FolderCommand command, std::size_t done, std::size_t total,
                                 const MessageLookup& text, std::string_view groupSeparator) {
    return ProgressStatus(done, total, MessagesOf(command).progress, text, groupSeparator);
}

std::string PreviewProgressStatus(std::size_t done, std::size_t total, const MessageLookup& text,
                                  std::string_view groupSeparator) {
    return ProgressStatus(done, total, msg::PreviewProgress, text, groupSeparator);
}

StatusMessage PreviewCancelStatus(std::size_t done, std::size_t total, const MessageLookup& text,
                                  std::string_view groupSeparator) {
    return {"  " + CancelledAfter(done, total, msg::CancelledPreviewed, msg::CancelledNames, text,
                                  groupSeparator),
            {}};
}

std::string TaskSlotSeparator(int slot) {
    // Zero and negative slots both mean that no slot was taken.
    return slot > 0 ? "  Task " + std::to_string(slot) + "  " : " ";
}

// The reference stays valid for the whole program because it refers to a namespace-scope constant.
// Other, and any value without a case, ends at FaultOther.
const MessageDef& FaultMessage(LineFault fault) {
    switch (fault) {
    case LineFault::GoesUp:
        return msg::FaultGoesUp;
    case LineFault::WindowsName:
        return msg::FaultWindowsName;
    case LineFault::NoName:
        return msg::FaultNoName;
    case LineFault::NoPermission:
        return msg::FaultNoPermission;
    case LineFault::NoSpace:
        return msg::FaultNoSpace;
    case LineFault::TooLong:
        return msg::FaultTooLong;
    case LineFault::FileInTheWay:
        return msg::FaultFileInTheWay;
    case LineFault::TargetGone:
        return msg::FaultTargetGone;
    case LineFault::Other:
        break;
    }
    return msg::FaultOther;
}

std::string FailedLinesDescription(const FolderOutcome& outcome, const MessageLookup& text) {
    if (outcome.failed == 0)
        return {};
    std::string description = text(msg::FailedLinesTitle);
    const std::string line = text(msg::FailedLine);
    std::size_t told = 0;
    for (const FailedLine& failure : outcome.failures) {
        if (told == FailedLinesTold)
            break;
        description += "\n" + line + " " + std::to_string(failure.index + 1) + ": " + failure.text +
                       " \xE2\x80\x94 " + text(FaultMessage(failure.fault));
        ++told;
    }
    if (outcome.failed > told)
        description += "\n" + std::to_string(outcome.failed - told) + " " + text(msg::FailedMore);
    return description;
}

} // namespace tesselmo
