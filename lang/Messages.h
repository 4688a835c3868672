#pragma once

#include <array>
#include <string_view>

namespace tesselmo {

// A status message as a language file can replace it: its key in the section "Messages"
// and the English text used when the language has no non-empty value for it. Leading
// blanks of a built-in text are part of it.
struct MessageDef {
    std::string_view key;
    std::string_view builtin;
};

namespace msg {

inline constexpr MessageDef InputDigits{"InputDigits", "Please input digits (0-9)!"};
inline constexpr MessageDef NumberOfFolder{"NumberOfFolder", "Number of Folder To Create is Empty!"};
inline constexpr MessageDef StartingNumber{"StartingNumber", "Starting Enumeration Value is Empty!"};
inline constexpr MessageDef NumberOverflow{"NumberOverflow", "The folder numbers would go past 2147483647!"};
inline constexpr MessageDef TooManyFolders{"TooManyFolders",
                                           "At most 1000000 folder names can be previewed at once!"};
inline constexpr MessageDef SelectDir{"SelectDir", "Please select the save directory!"};
inline constexpr MessageDef CreateResult{"CreateResult", " Folders has been created!"};
inline constexpr MessageDef DeleteResult{"DeleteResult", "  Folders has been Deleted!"};
// Written after "failed/total" and one blank when some lines of a Create or Undo failed.
inline constexpr MessageDef CreateFailed{"CreateFailed", "folders could not be created!"};
inline constexpr MessageDef DeleteFailed{"DeleteFailed", "folders could not be deleted!"};
// One key, two built-in texts: the interval dialog's and the task list dialog's.
inline constexpr MessageDef SaveResultInterval{"SaveResult", "Save successfully!"};
inline constexpr MessageDef SaveResultTask{"SaveResult", " Save successfully!"};
inline constexpr MessageDef AddTaskTip{"AddTaskTip", "Most can only add 20 tasks!"};
inline constexpr MessageDef EmptyFile{"EmptyFile", "Please input file type or file name!"};
inline constexpr MessageDef EmptyFrom{"EmptyFrom", "Please select the source directory!"};
inline constexpr MessageDef EmptyTo{"EmptyTo", "Please select a target directory!"};
inline constexpr MessageDef CleanResult{"CleanResult", "Clean All Task successfully!"};
// A settings write that did not reach the file: Save and Add, and Clean All Task.
inline constexpr MessageDef SaveFailed{"SaveFailed", "Save failed!"};
inline constexpr MessageDef CleanFailed{"CleanFailed", "Clean All Task failed!"};

// Every message the program can write; a language file is complete when it has them all.
// New messages are added here as well as above.
inline constexpr std::array All{InputDigits,    NumberOfFolder, StartingNumber,     NumberOverflow,
                                TooManyFolders, SelectDir,      CreateResult,       DeleteResult,
                                CreateFailed,   DeleteFailed,   SaveResultInterval, SaveResultTask,
                                AddTaskTip,     EmptyFile,      EmptyFrom,          EmptyTo,
                                CleanResult,    SaveFailed,     CleanFailed};

} // namespace msg
} // namespace tesselmo
