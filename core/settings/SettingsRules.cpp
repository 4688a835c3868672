/*
 * Keeps the rules for what the settings file holds: numbered task slots and one interval. AddTask
 * fills the first free slot and CleanAllTasks empties them all, both relying on an empty file type
 * to mean a free slot. Values are stored one write at a time, and the results are combined into a
 * single message for the caller.
 */
#include "settings/SettingsRules.h"

#include "naming/IntConversion.h"

#include <string>

namespace tesselmo {

namespace {

constexpr std::string_view IntervalSection = "Interval";
// The order matters: AddTask addresses the keys by index, and the first one decides whether a slot
// is taken.
constexpr std::string_view TaskKeys[] = {"FileType", "From", "To"};

} // namespace

std::string TaskSlotSection(int slot) {
    return "Task" + std::to_string(slot);
}

AddTaskResult AddTask(const SettingsFolder& folder, std::string_view fileType, std::string_view from,
                      std::string_view to) {
    // An empty file type must not be stored, since its slot would still read as free and the next
    // task would overwrite it.
    if (fileType.empty())
        return {msg::EmptyFile};
    if (from.empty())
        return {msg::EmptyFrom};
    if (to.empty())
        return {msg::EmptyTo};

    for (int slot = 1; slot <= TaskSlotCount; ++slot) {
        const std::string section = TaskSlotSection(slot);
        if (!ReadConfigString(folder, section, TaskKeys[0], "").empty())
            continue;
        bool stored = WriteConfigString(folder, section, TaskKeys[0], fileType);
        // The write stands left of && so that it runs even after an earlier one failed; swapped,
        // the first failure would skip the rest.
        stored = WriteConfigString(folder, section, TaskKeys[1], from) && stored;
        stored = WriteConfigString(folder, section, TaskKeys[2], to) && stored;
        if (!stored)
            return {msg::SaveFailed};
        return {msg::SaveResultTask, slot};
    }
    return {msg::AddTaskTip};
}

MessageDef CleanAllTasks(const SettingsFolder& folder) {
    bool allCleaned = true;
    for (int slot = 1; slot <= TaskSlotCount; ++slot) {
        const std::string section = TaskSlotSection(slot);
        // Keys are set to empty text, not removed, which is enough for AddTask to find the slot
        // free again.
        for (const std::string_view key : TaskKeys)
            allCleaned = WriteConfigString(folder, section, key, "") && allCleaned;
    }
    return allCleaned ? msg::CleanResult : msg::CleanFailed;
}

StoredInterval ReadInterval(const SettingsFolder& folder) {
    // Each part falls back by itself: a file with just Hour stored still takes "10" for the minute
    // and "00" for the second.
    StoredInterval interval;
    interval.hour = StrToInt(ReadConfigString(folder, IntervalSection, "Hour", "00"));
    interval.minute = StrToInt(ReadConfigString(folder, IntervalSection, "Minute", "10"));
    interval.second = StrToInt(ReadConfigString(folder, IntervalSection, "Second", "00"));
    return interval;
}

MessageDef SaveInterval(const SettingsFolder& folder, std::string_view hour, std::string_view minute,
                        std::string_view second) {
    bool stored = WriteConfigString(folder, IntervalSection, "Hour", hour);
    stored = WriteConfigString(folder, IntervalSection, "Minute", minute) && stored;
    stored = WriteConfigString(folder, IntervalSection, "Second", second) && stored;
    return stored ? msg::SaveResultInterval : msg::SaveFailed;
}

} // namespace tesselmo
