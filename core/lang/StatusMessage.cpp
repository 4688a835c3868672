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

} // namespace tesselmo
