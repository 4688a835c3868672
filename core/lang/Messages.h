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

// Every message the program can write, each once: its name in the code, its key and its
// built-in text. The named constants and the list msg::All are both made from this one
// table, so a message cannot be written without being part of the list that the language
// files are checked against.
#define TESSELMO_MESSAGES(M)                                                                                 \
    M(InputDigits, "InputDigits", "Please input digits (0-9)!")                                              \
    M(NumberOfFolder, "NumberOfFolder", "Number of Folder To Create is Empty!")                              \
    M(StartingNumber, "StartingNumber", "Starting Enumeration Value is Empty!")                              \
    M(NumberOverflow, "NumberOverflow", "The folder numbers would go past 2147483647!")                      \
    M(TooManyFolders, "TooManyFolders", "At most 1000000 folder names can be previewed at once!")            \
    M(PreviewTooLarge, "PreviewTooLarge", "The folder names would take more than 64 MiB of text!")           \
    M(SelectDir, "SelectDir", "Please select the save directory!")                                           \
    M(CreateResult, "CreateResult", " Folders has been created!")                                            \
    M(DeleteResult, "DeleteResult", "  Folders has been Deleted!")                                           \
    /* Written after "failed/total" and one blank when some lines of a Create or Undo failed. */             \
    M(CreateFailed, "CreateFailed", "folders could not be created!")                                         \
    M(DeleteFailed, "DeleteFailed", "folders could not be deleted!")                                         \
    /* Written after "kept/total" and one blank when Undo left folders that hold something. */               \
    M(DeleteKept, "DeleteKept", "folders were kept because they are not empty!")                             \
    /* Written first, before the rest of the outcome, when lines failed because the target went. */          \
    M(TargetGone, "TargetGone", "The target folder is gone!")                                                \
    /* Written after a failure message, then one blank and "kept/total", when Undo also kept some. */        \
    M(KeptToo, "KeptToo", "Kept because they are not empty:")                                                \
    /* Undo that found none of the listed folders to remove. */                                              \
    M(DeleteNoneThere, "DeleteNoneThere", "None of the listed folders is there to delete!")                  \
    /* The status line's tooltip after failures: the title, "Line" before each line's number, */             \
    /* the text after the count of failed lines not listed, and why each line failed. */                     \
    M(FailedLinesTitle, "FailedLinesTitle", "Lines that failed:")                                            \
    M(FailedLine, "FailedLine", "Line")                                                                      \
    M(FailedMore, "FailedMore", "more lines failed")                                                         \
    M(FaultGoesUp, "FaultGoesUp", "it has a \"..\" name, which could lead out of the target folder")         \
    M(FaultWindowsName, "FaultWindowsName", "a name Windows refuses")                                        \
    M(FaultNoName, "FaultNoName", "not a name a folder can have")                                            \
    M(FaultNoPermission, "FaultNoPermission", "no permission")                                               \
    M(FaultNoSpace, "FaultNoSpace", "no space left on the disk")                                             \
    M(FaultTooLong, "FaultTooLong", "the name or the path is too long")                                      \
    M(FaultFileInTheWay, "FaultFileInTheWay", "a file is in the way")                                        \
    M(FaultTargetGone, "FaultTargetGone", "the target folder is gone")                                       \
    M(FaultOther, "FaultOther", "the system refused it")                                                     \
    M(LanguageTooLarge, "LanguageTooLarge", "The language file is larger than 16 MiB and was not read!")     \
    M(HomeFailed, "HomeFailed", "The home page could not be opened!")                                        \
    /* A drop on the main window that is not one local folder. */                                            \
    M(DropNotFolder, "DropNotFolder", "Only a single local folder can be dropped here!")                     \
    /* The target label's context menu: its item, the label's tooltip, and the item's failure. */            \
    M(OpenTargetItem, "OpenTargetItem", "Open in File Manager")                                              \
    M(OpenTargetHint, "OpenTargetHint", "Right-click to open this folder in the file manager.")              \
    M(OpenTargetFailed, "OpenTargetFailed", "The target folder could not be opened!")                        \
    /* The right-click menus of the edit boxes and the list, and the names of two keys of their shortcuts.   \
     */                                                                                                      \
    M(EditUndo, "EditUndo", "Undo")                                                                          \
    M(EditRedo, "EditRedo", "Redo")                                                                          \
    M(EditCut, "EditCut", "Cut")                                                                             \
    M(EditCopy, "EditCopy", "Copy")                                                                          \
    M(EditPaste, "EditPaste", "Paste")                                                                       \
    M(EditDelete, "EditDelete", "Delete")                                                                    \
    M(EditSelectAll, "EditSelectAll", "Select All")                                                          \
    M(KeyCtrl, "KeyCtrl", "Ctrl")                                                                            \
    M(KeyShift, "KeyShift", "Shift")                                                                         \
    /* The right-click menu of a scroll bar: upright, then lying. */                                         \
    M(ScrollHere, "ScrollHere", "Scroll here")                                                               \
    M(ScrollTop, "ScrollTop", "Top")                                                                         \
    M(ScrollBottom, "ScrollBottom", "Bottom")                                                                \
    M(ScrollPageUp, "ScrollPageUp", "Page up")                                                               \
    M(ScrollPageDown, "ScrollPageDown", "Page down")                                                         \
    M(ScrollUp, "ScrollUp", "Scroll up")                                                                     \
    M(ScrollDown, "ScrollDown", "Scroll down")                                                               \
    M(ScrollLeftEdge, "ScrollLeftEdge", "Left edge")                                                         \
    M(ScrollRightEdge, "ScrollRightEdge", "Right edge")                                                      \
    M(ScrollPageLeft, "ScrollPageLeft", "Page left")                                                         \
    M(ScrollPageRight, "ScrollPageRight", "Page right")                                                      \
    M(ScrollLeft, "ScrollLeft", "Scroll left")                                                               \
    M(ScrollRight, "ScrollRight", "Scroll right")                                                            \
    /* Written after "done/total" and one blank while a long Create or Undo runs. */                         \
    M(CreateProgress, "CreateProgress", "folders created…")                                                  \
    M(DeleteProgress, "DeleteProgress", "folders deleted…")                                                  \
    /* Written after "done/total" and one blank while a long Preview runs. */                                \
    M(PreviewProgress, "PreviewProgress", "names previewed…")                                                \
    /* Preview, Create or Undo refused since the system gave no thread for it: nothing was done. */          \
    M(RunRefused, "RunRefused", "The system could not start the work; nothing was done!")                    \
    /* A run stopped by the user: the first text, one blank, "done/total", one blank, and what the run       \
       was doing: Create's, Undo's or Preview's text. */                                                     \
    M(CancelledAfter, "CancelledAfter", "Cancelled after")                                                   \
    M(CancelledCreated, "CancelledCreated", "folders created")                                               \
    M(CancelledDeleted, "CancelledDeleted", "folders deleted")                                               \
    M(CancelledPreviewed, "CancelledPreviewed", "names previewed")                                           \
    /* What a cancel said before it told the commands apart (Create and Undo, then Preview): a language      \
       file that has no text for the command's own key but has one of these keeps it. */                     \
    M(CancelledFolders, "CancelledFolders", "folders")                                                       \
    M(CancelledNames, "CancelledNames", "names")                                                             \
    /* After the cancel, each followed by one blank and "count/done", when lines done failed or were kept.   \
     */                                                                                                      \
    M(CancelledFailed, "CancelledFailed", "; failed:")                                                       \
    M(CancelledKept, "CancelledKept", "; kept because they are not empty:")                                  \
    /* One key, two built-in texts: the interval dialog's and the task list dialog's. */                     \
    M(SaveResultInterval, "SaveResult", "Save successfully!")                                                \
    M(SaveResultTask, "SaveResult", " Save successfully!")                                                   \
    M(AddTaskTip, "AddTaskTip", "Most can only add 20 tasks!")                                               \
    M(EmptyFile, "EmptyFile", "Please input file type or file name!")                                        \
    M(EmptyFrom, "EmptyFrom", "Please select the source directory!")                                         \
    M(EmptyTo, "EmptyTo", "Please select a target directory!")                                               \
    M(CleanResult, "CleanResult", "Clean All Task successfully!")                                            \
    /* A settings write that did not reach the file: Save and Add, and Clean All Task. */                    \
    M(SaveFailed, "SaveFailed", "Save failed!")                                                              \
    M(CleanFailed, "CleanFailed", "Clean All Task failed!")                                                  \
    /* Not written to a status line: what the two number boxes tell a screen reader. */                      \
    M(DigitsOnly, "DigitsOnly", "Digits only (0-9)")                                                         \
    /* Not written to a status line: the list's tooltip and description after its check, each text after     \
       a count and one blank, the parts joined by ", "; ...One after a count of 1; then what a line's        \
       tooltip says of it. */                                                                                \
    M(CheckWillFail, "CheckWillFail", "lines will fail")                                                     \
    M(CheckWillFailOne, "CheckWillFailOne", "line will fail")                                                \
    M(CheckAlreadyThere, "CheckAlreadyThere", "folders are already there")                                   \
    M(CheckAlreadyThereOne, "CheckAlreadyThereOne", "folder is already there")                               \
    M(CheckListedTwice, "CheckListedTwice", "lines name a folder of an earlier line")                        \
    M(CheckListedTwiceOne, "CheckListedTwiceOne", "line names a folder of an earlier line")                  \
    M(CheckLineWillFail, "CheckLineWillFail", "This line will fail:")                                        \
    M(CheckLineThere, "CheckLineThere", "This folder is already there; Create leaves it as it is.")          \
    M(CheckLineTwice, "CheckLineTwice", "An earlier line names this folder already.")

namespace msg {

#define TESSELMO_MESSAGE_CONSTANT(name, key, builtin) inline constexpr MessageDef name{key, builtin};
TESSELMO_MESSAGES(TESSELMO_MESSAGE_CONSTANT)
#undef TESSELMO_MESSAGE_CONSTANT

// Every message the program can write; a language file is complete when it has them all.
#define TESSELMO_MESSAGE_ENTRY(name, key, builtin) name,
inline constexpr std::array All{TESSELMO_MESSAGES(TESSELMO_MESSAGE_ENTRY)};
#undef TESSELMO_MESSAGE_ENTRY

} // namespace msg
} // namespace tesselmo
