#include "lang/StatusMessage.h"

namespace tesselmo {

namespace {

void AppendTwoDigits(std::string& out, int value) {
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

std::string ComposeStatus(const LocalTime& time, std::string_view timeSeparator, std::string_view separator,
                          std::string_view text) {
    std::string message = FormatTimeStamp(time, timeSeparator);
    message += separator;
    message += text;
    return message;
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
    text.reserve(digits.size() + digits.size() / 3 * groupSeparator.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += groupSeparator;
        text += digits[i];
    }
    return text;
}

std::string ProgressCount(std::size_t done, std::size_t total, std::string_view groupSeparator) {
    return GroupedCount(done, groupSeparator) + "/" + GroupedCount(total, groupSeparator);
}

namespace {

struct CommandMessages {
    MessageDef done;
    MessageDef failed;
    MessageDef progress;
};

CommandMessages MessagesOf(FolderCommand command) {
    if (command == FolderCommand::Create)
        return {msg::CreateResult, msg::CreateFailed, msg::CreateProgress};
    return {msg::DeleteResult, msg::DeleteFailed, msg::DeleteProgress};
}

} // namespace

namespace {

std::string OutcomeBody(const CommandMessages& messages, const FolderOutcome& outcome,
                        const MessageLookup& text, std::string_view groupSeparator) {
    if (outcome.Stopped())
        return text(msg::CancelledAfter) + " " + ProgressCount(outcome.done, outcome.total, groupSeparator) +
               " " + text(msg::CancelledFolders);
    // Failed lines outrank kept folders: they are what the user has to look into, while a
    // folder kept because it holds something is Undo doing its job.
    if (outcome.failed > 0)
        return FailureCount(outcome) + " " + text(messages.failed);
    if (outcome.kept > 0)
        return KeptCount(outcome) + " " + text(msg::DeleteKept);
    return text(messages.done);
}

} // namespace

std::string FolderOutcomeStatus(FolderCommand command, const FolderOutcome& outcome,
                                const MessageLookup& text, std::string_view groupSeparator) {
    std::string status = "  ";
    if (outcome.targetGone)
        status += text(msg::TargetGone) + " ";
    return status + OutcomeBody(MessagesOf(command), outcome, text, groupSeparator);
}

std::string FolderProgressStatus(FolderCommand command, std::size_t done, std::size_t total,
                                 const MessageLookup& text, std::string_view groupSeparator) {
    return "  " + ProgressCount(done, total, groupSeparator) + " " + text(MessagesOf(command).progress);
}

std::string TaskSlotSeparator(int slot) {
    return slot > 0 ? "  Task " + std::to_string(slot) + "  " : " ";
}

} // namespace tesselmo
