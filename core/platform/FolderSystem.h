#pragma once

// The system calls behind making and removing folders inside a target folder, one
// directory per call, with what the system said in one small set of kinds. One
// implementation per platform:
//  - POSIX holds the target open and makes and removes relative to it (mkdirat(2),
//    unlinkat(2) with AT_REMOVEDIR), so nothing is ever made where the target was once it
//    is gone, and a target moved away keeps receiving its folders;
//  - Win32 joins the target's path and the relative one (CreateDirectoryW,
//    RemoveDirectoryW, paths beyond MAX_PATH in the "\\?\" form) and never touches the
//    target's own path, so a target that is gone is never made again either.
// Paths are UTF-8 texts; one that holds a NUL, or on Windows is not valid UTF-8, names
// nothing and is never handed to the system.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tesselmo::sys {

enum class FolderStatus {
    Done,         // made, or removed
    Exists,       // make: something is at the path already (which may be a directory)
    Missing,      // nothing is at the path, or a folder along it is missing
    NotEmpty,     // remove: the directory holds something
    NotDirectory, // a file is at the path or along it; for remove also a link or junction
    NoPermission, // the system refused for want of rights
    ReadOnly,     // the medium or the mount is read-only: so it stays for every later path on it
    NoSpace,      // the disk or the user's quota is full
    TooLong,      // a name or the whole path is too long
    BadName,      // a path that names nothing: a NUL in it, not UTF-8 or refused as a name on Windows
    Other,        // anything else the system reported
};

// What one look at a path finds there, a final link not followed.
enum class PathKind {
    Nothing,   // no entry at the path, or a folder along it is missing
    Directory, // a directory itself
    Other,     // a file, a link or anything else
    Unknown,   // the look itself failed
};

// What a refused removal comes to once the path has been looked at: a read-only mount or a
// refused right is said before the system looks whether the folder is there at all, and what
// is not there cannot be refused.
inline FolderStatus RefusedRemoval(FolderStatus said, PathKind found) {
    if (said != FolderStatus::NoPermission && said != FolderStatus::ReadOnly)
        return said;
    switch (found) {
    case PathKind::Nothing:
        return FolderStatus::Missing;
    case PathKind::Other:
        return FolderStatus::NotDirectory;
    default:
        return said;
    }
}

// What stands at a path, looked at without changing anything: a directory, a link
// (symbolic link, junction, directory link) that leads to one, nothing, or something else:
// a file, a link to anything but a directory or to nothing. Failed when the path could not
// be looked at; the status then says why (TooLong, NoPermission, BadName, Missing for a
// target that is gone, ...).
enum class EntryKind { Directory, LinkToDirectory, Missing, NotDirectory, Failed };

// True on the characters that separate folders in a path: "/" on POSIX, "\" and "/" on
// Windows.
bool IsPathSeparator(char c);

// The target folder of a run, named by its prefix (its path and one separator, see
// FolderPrefix), and the folders below it named relative to it: the text that follows the
// prefix in a folder's path. A relative path that starts with separators names the same
// folder as without them. One thread at a time uses it; another thread takes its own
// object on the same folder from Share.
class TargetFolder {
public:
    explicit TargetFolder(const std::string& prefix);
    ~TargetFolder();
    TargetFolder(const TargetFolder&) = delete;
    TargetFolder& operator=(const TargetFolder&) = delete;

    // True once no target folder is there: it was missing at the start or has been
    // removed since. Once gone it stays gone for this object.
    bool Gone();

    // Makes the one directory at relative; its parent must exist (Missing when it does not).
    FolderStatus MakeDirectory(std::string_view relative);

    // Removes the directory at relative if it is empty. Never removes anything else: a file,
    // a symbolic link, a junction or a directory link gives NotDirectory and stays.
    FolderStatus RemoveEmptyDirectory(std::string_view relative);

    // What is at relative, the last name not followed (see EntryKind); status says why
    // for Failed. Reads the disk only.
    EntryKind Look(std::string_view relative, FolderStatus& status);

    // The text of the symbolic link at relative, as written in it; nothing when no link is
    // there or it cannot be read (always on Windows, where junctions are not read as text).
    std::optional<std::string> LinkText(std::string_view relative);

    // The target's own absolute path with every link in it resolved, as the links inside
    // it that name it absolutely would spell it; nothing when it cannot be told (always on
    // Windows).
    std::optional<std::string> RealPath();

    // True when a directory is at relative (following links).
    bool IsDirectory(std::string_view relative);

    // True when relative is a junction or a directory link (Windows), or is not a name at
    // all. POSIX follows links inside the target, so there it is always false, and
    // DirectoryLinksStopUndo says so before any path is built.
    bool IsDirectoryLink(std::string_view relative);

    // True when a symbolic link, junction or directory link is at relative itself (not
    // following it).
    bool IsLink(std::string_view relative);

    // What a path inside the target is, a final link not followed: whether anything is
    // there, whether it is a link or the root of a mount, and which object of which file
    // system it is. Two paths with the same device and number are one folder, whatever
    // their names. An empty relative path looks at the target itself. Windows says nothing
    // (known false): there the names are never shown to be apart anyway.
    struct Identity {
        bool known = false;     // something is there and the system told what it is
        bool link = false;      // a symbolic link, junction or directory link
        bool mountRoot = false; // a mount is rooted there (a bind mount of another folder perhaps)
        std::uint64_t device = 0;
        std::uint64_t number = 0;
    };
    Identity IdentityOf(std::string_view relative);

    // True when two names in the target are one entry only when they are the same bytes: a
    // file system known not to fold case, normalise or keep short aliases, and a target
    // without case folding switched on. False whenever that cannot be shown (always on
    // Windows).
    bool NamesAreExact();

    // A second object for another thread on the very folder this one holds open (not
    // reopened by its path, so a target replaced meanwhile is not picked up); null when it
    // cannot be had, and always on Windows.
    std::unique_ptr<TargetFolder> Share();

private:
    TargetFolder(const std::string& prefix, int handle);

    std::string prefix_;
    int handle_ = -1;        // POSIX: the open target, or -1
    FolderStatus openError_; // POSIX: why it could not be opened, when it was not missing
    bool gone_ = false;
};

#ifdef _WIN32
inline constexpr bool DirectoryLinksStopUndo = true;
#else
inline constexpr bool DirectoryLinksStopUndo = false;
#endif

} // namespace tesselmo::sys
