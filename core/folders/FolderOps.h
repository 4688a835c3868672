#pragma once

// Making and removing the folders that the lines of a list name inside a target folder.
//
// Contract of the two operations, which is what keeps the user's data safe:
//  - Create makes a directory per line and leaves whatever already exists as it is; it
//    never writes, moves or replaces anything.
//  - Remove only ever calls the system's "remove an empty directory" on the exact path of
//    a line. A file, a symbolic link, a directory that holds anything, and every folder
//    above the named one are never removed, whatever the line says.
//  - Neither goes outside the target: a line with a ".." name is refused and counted as
//    failed, and Remove never takes away the target folder itself.
//  - Neither makes the target: folders are made only below a target that is there. Once
//    it is gone (missing at the start, or removed during the run), every later line fails
//    and the outcome says that the target is gone.
// Paths are UTF-8 texts: the line is taken relative to the target prefix as written.
//
// A run over many lines can be watched and stopped from another thread: it reports after
// each line how many are done, and it looks at its stop request before each line, so a
// stop ends it after the line in hand. A line is then either done in full or not touched.

#include "folders/FolderOutcome.h"
#include "platform/FolderSystem.h"

#include <cstddef>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace tesselmo {

#ifdef _WIN32
inline constexpr char FolderSeparator = '\\';
#else
inline constexpr char FolderSeparator = '/';
#endif

// The text every folder path of a target folder starts with: the folder followed by one
// separator, whatever the folder ends with (so the root "/" gives "//").
std::string FolderPrefix(std::string_view folder);

// The lines of a list's text. Lines end at CRLF, CR or LF; the empty piece after a final
// line break is not a line, so an empty text has none. Every other piece is a line exactly
// as written, blanks and empty lines included. The views point into text.
std::vector<std::string_view> SplitListLines(std::string_view text);

enum class RemoveStatus {
    Removed,  // the empty directory at path is gone
    NotEmpty, // a directory that holds something: left as it is
    NotThere, // no directory at path (nothing, a file, a symbolic link): nothing done
    Failed,   // a directory that could not be removed for another reason
};

// Removes the directory at relative below the target when it is empty; never anything
// else. A target that is gone makes every removal Failed.
RemoveStatus RemoveFolder(sys::TargetFolder& target, std::string_view relative);

// Where a line leads from the target, judged by its names alone: "." and empty names stay
// where they are, every other name goes one folder down. A ".." name anywhere refuses the
// line: after a symbolic link it leads wherever the link's parent is, outside the target
// perhaps, and a line such as "a/.." could be made (as the parent a) but not undone.
// Links inside the target are the user's own and are followed.
enum class LinePlace {
    Inside, // a folder below the target
    Target, // the target itself ("", ".", "./")
    GoesUp, // a ".." name somewhere ("..", "../x", "a/..", "a/../b"): refused
};
LinePlace PlaceOfLine(std::string_view line);

// Told after each line how many lines are done so far. It runs on the thread of the run,
// so it must be cheap and safe to call from there.
using FolderProgress = std::function<void(std::size_t done)>;

// One folder per line, first line to last: prefix followed by the line. A line fails when
// it has a ".." name or when no directory is at its path afterwards.
FolderOutcome CreateFolders(std::string_view prefix, std::span<const std::string_view> lines,
                            const FolderProgress& progress = {}, std::stop_token stop = {});

// One removal per line, first line to last. A line fails when it has a ".." name or when its directory could
// not be removed for a reason other than holding something (counted as kept) or not being there. A line that
// names the target folder itself leaves it alone and counts as nothing.
FolderOutcome RemoveFolders(std::string_view prefix, std::span<const std::string_view> lines,
                            const FolderProgress& progress = {}, std::stop_token stop = {});

} // namespace tesselmo
