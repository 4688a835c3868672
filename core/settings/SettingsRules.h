#pragma once

// What the two settings dialogs decide, apart from their windows: the twenty task slots
// and the stored interval. The dialogs read their controls, call one of these and write
// the message it gives.

#include "lang/Messages.h"
#include "settings/SettingsFile.h"

#include <cstdint>
#include <string_view>

namespace tesselmo {

inline constexpr int TaskSlotCount = 20;

// The section of task slot n (1 to TaskSlotCount): "Task" and n without leading zeros.
std::string TaskSlotSection(int slot);

struct AddTaskResult {
    MessageDef message;
    int slot = 0; // the slot the task went into; 0 when it went nowhere
};

// Refuses an empty file type, source or target (in that order) without touching the
// file; otherwise stores the three, exactly as given, in the first slot whose file type
// reads as empty. A slot whose writes did not all reach the file gives SaveFailed; when
// no slot is free nothing is written.
AddTaskResult AddTask(const SettingsFolder& folder, std::string_view fileType, std::string_view from,
                      std::string_view to);

// Empties the three values of every slot, keeping the keys and the sections; every write
// is tried even after one fails. CleanResult, or CleanFailed when any write failed.
MessageDef CleanAllTasks(const SettingsFolder& folder);

struct StoredInterval {
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
};

// The stored interval, 00:10:00 where a value is missing. A stored value that is not a
// number raises ConversionError (hour first, then minute, then second).
StoredInterval ReadInterval(const SettingsFolder& folder);

// Stores the three texts as given (each write tried even after one fails).
// SaveResultInterval, or SaveFailed when any write failed.
MessageDef SaveInterval(const SettingsFolder& folder, std::string_view hour, std::string_view minute,
                        std::string_view second);

} // namespace tesselmo
