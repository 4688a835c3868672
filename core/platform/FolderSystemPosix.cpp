#include "platform/FolderSystem.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tesselmo::sys {

namespace {

// A path with a NUL in it would name a shorter path at the system call.
bool HasNul(const std::string& path) {
    return path.find('\0') != std::string::npos;
}

FolderStatus FromErrno(int error) {
    switch (error) {
    case ENOENT:
        return FolderStatus::Missing;
    case EEXIST:
        return FolderStatus::Exists;
    case ENOTEMPTY:
        return FolderStatus::NotEmpty;
    case ENOTDIR:
        return FolderStatus::NotDirectory;
    case EACCES:
    case EPERM:
    case EROFS:
        return FolderStatus::NoPermission;
    case ENOSPC:
    case EDQUOT:
        return FolderStatus::NoSpace;
    case ENAMETOOLONG:
        return FolderStatus::TooLong;
    default:
        return FolderStatus::Other;
    }
}

} // namespace

bool IsPathSeparator(char c) {
    return c == '/';
}

FolderStatus MakeDirectory(const std::string& path) {
    if (HasNul(path))
        return FolderStatus::BadName;
    return ::mkdir(path.c_str(), 0777) == 0 ? FolderStatus::Done : FromErrno(errno);
}

FolderStatus RemoveEmptyDirectory(const std::string& path) {
    if (HasNul(path))
        return FolderStatus::BadName;
    // rmdir(2) removes nothing but an empty directory: a file or a symbolic link at the
    // path gives ENOTDIR and stays. Some systems say EEXIST for a directory with entries.
    if (::rmdir(path.c_str()) == 0)
        return FolderStatus::Done;
    const int error = errno;
    return error == EEXIST ? FolderStatus::NotEmpty : FromErrno(error);
}

bool IsDirectory(const std::string& path) {
    struct stat info;
    return !HasNul(path) && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsDirectoryLink(const std::string& path) {
    (void)path;
    return false;
}

} // namespace tesselmo::sys
