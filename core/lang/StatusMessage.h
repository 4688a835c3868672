#pragma once

#include "platform/Clock.h"

#include <string>
#include <string_view>

namespace tesselmo {

// "hh:mm:ss": hours 00..23, minutes, seconds, two digits each, joined by the locale's time
// separator, or ":" when the locale gives none.
std::string FormatTimeStamp(const LocalTime& time, std::string_view timeSeparator);

// The time stamp, the message's separator and the looked-up text, used as it is.
std::string ComposeStatus(const LocalTime& time, std::string_view timeSeparator, std::string_view separator,
                          std::string_view text);

} // namespace tesselmo
