#pragma once

#include "folders/FolderOutcome.h"
#include "platform/Clock.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tesselmo {

// "hh:mm:ss": hours 00..23, minutes, seconds, two digits each, joined by the locale's time
// separator, or ":" when the locale gives none.
std::string FormatTimeStamp(const LocalTime& time, std::string_view timeSeparator);

// The time stamp, the message's separator and the looked-up text, used as it is.
std::string ComposeStatus(const LocalTime& time, std::string_view timeSeparator, std::string_view separator,
                          std::string_view text);

// "failed/total", the figures of a partial failure as the status line shows them.
std::string FailureCount(const FolderOutcome& outcome);

// "kept/total", the same for the folders Remove kept.
std::string KeptCount(const FolderOutcome& outcome);

// A count with its digits grouped in threes from the right by groupSeparator
// (12345 with "," gives "12,345").
std::string GroupedCount(std::size_t value, std::string_view groupSeparator);

// "done/total" with grouped digits, the figures of a run in progress or stopped.
std::string ProgressCount(std::size_t done, std::size_t total, std::string_view groupSeparator);

} // namespace tesselmo
