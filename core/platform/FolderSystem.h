#pragma once

// The system calls behind making and removing folders, one directory per call, with what
// the system said in one small set of kinds. One implementation per platform: POSIX
// (mkdir(2), rmdir(2)) and Win32 (CreateDirectoryW, RemoveDirectoryW, paths beyond
// MAX_PATH in the "\\?\" form). Paths are UTF-8 texts; a path that holds a NUL, or on
// Windows is not valid UTF-8, names nothing and is never handed to the system.

#include <string>
#include <string_view>

namespace tesselmo::sys {

enum class FolderStatus {
    Done,         // made, or removed
    Exists,       // make: something is at the path already (which may be a directory)
    Missing,      // nothing is at the path, or a folder along it is missing
    NotEmpty,     // remove: the directory holds something
    NotDirectory, // a file is at the path or along it; for remove also a link or junction
    NoPermission, // the system refused for want of rights, or the medium is read-only
    NoSpace,      // the disk or the user's quota is full
    TooLong,      // a name or the whole path is too long
    BadName,      // a path that names nothing: a NUL in it, not UTF-8 or refused as a name on Windows
    Other,        // anything else the system reported
};

// True on the characters that separate folders in a path: "/" on POSIX, "\" and "/" on
// Windows.
bool IsPathSeparator(char c);

// Makes the one directory at path; its parent must exist (Missing when it does not).
FolderStatus MakeDirectory(const std::string& path);

// Removes the directory at path if it is empty. Never removes anything else: a file, a
// symbolic link, a junction or a directory link at path gives NotDirectory and stays.
FolderStatus RemoveEmptyDirectory(const std::string& path);

// True when a directory is at path (following links).
bool IsDirectory(const std::string& path);

// True when path is a junction or a directory link (Windows), or is not a name at all.
// POSIX follows links inside the target, so there it is always false, and
// DirectoryLinksStopUndo says so before any path is built.
bool IsDirectoryLink(const std::string& path);
#ifdef _WIN32
inline constexpr bool DirectoryLinksStopUndo = true;
#else
inline constexpr bool DirectoryLinksStopUndo = false;
#endif

} // namespace tesselmo::sys
