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

} // namespace tesselmo
