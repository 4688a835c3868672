#include "platform/FolderSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tesselmo::sys {

namespace {

// A path with a NUL in it would name a shorter path at the system call.
bool HasNul(std::string_view path) {
    return path.find('\0') != std::string_view::npos;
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

// The relative path as the *at calls take it: a leading "/" would make it absolute.
std::string Relative(std::string_view relative) {
    while (!relative.empty() && relative.front() == '/')
        relative.remove_prefix(1);
    return relative.empty() ? std::string(".") : std::string(relative);
}

#ifdef O_PATH
// Only the right to search the target is needed to make folders relative to it.
constexpr int OpenFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int OpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

} // namespace

bool IsPathSeparator(char c) {
    return c == '/';
}

TargetFolder::TargetFolder(const std::string& prefix) : prefix_(prefix), openError_(FolderStatus::Done) {
    if (HasNul(prefix)) {
        gone_ = true;
        return;
    }
    handle_ = ::open(prefix.c_str(), OpenFlags);
    if (handle_ < 0) {
        openError_ = FromErrno(errno);
        gone_ = openError_ == FolderStatus::Missing || openError_ == FolderStatus::NotDirectory;
    }
}

TargetFolder::~TargetFolder() {
    if (handle_ >= 0)
        ::close(handle_);
}

bool TargetFolder::Gone() {
    if (gone_ || handle_ < 0)
        return gone_;
    // A removed directory has no links left; one moved elsewhere still has its own.
    struct stat info;
    if (::fstat(handle_, &info) != 0 || info.st_nlink == 0)
        gone_ = true;
    return gone_;
}

FolderStatus TargetFolder::MakeDirectory(std::string_view relative) {
    if (handle_ < 0)
        return gone_ ? FolderStatus::Missing : openError_;
    if (HasNul(relative))
        return FolderStatus::BadName;
    return ::mkdirat(handle_, Relative(relative).c_str(), 0777) == 0 ? FolderStatus::Done : FromErrno(errno);
}

FolderStatus TargetFolder::RemoveEmptyDirectory(std::string_view relative) {
    if (handle_ < 0)
        return gone_ ? FolderStatus::Missing : openError_;
    if (HasNul(relative))
        return FolderStatus::BadName;
    // Like rmdir(2), this removes nothing but an empty directory: a file or a symbolic link
    // at the path gives ENOTDIR and stays. Some systems say EEXIST for one with entries.
    if (::unlinkat(handle_, Relative(relative).c_str(), AT_REMOVEDIR) == 0)
        return FolderStatus::Done;
    const int error = errno;
    return error == EEXIST ? FolderStatus::NotEmpty : FromErrno(error);
}

bool TargetFolder::IsDirectory(std::string_view relative) {
    struct stat info;
    return handle_ >= 0 && !HasNul(relative) &&
           ::fstatat(handle_, Relative(relative).c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode);
}

bool TargetFolder::IsDirectoryLink(std::string_view) {
    return false;
}

} // namespace tesselmo::sys
