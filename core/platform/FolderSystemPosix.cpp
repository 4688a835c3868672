#include "platform/FolderSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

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
        return FolderStatus::NoPermission;
    case EROFS:
        return FolderStatus::ReadOnly;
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

PathKind KindAt(int folder, std::string_view relative) {
    struct stat info;
    if (::fstatat(folder, Relative(relative).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return S_ISDIR(info.st_mode) ? PathKind::Directory : PathKind::Other;
    return errno == ENOENT || errno == ENOTDIR ? PathKind::Nothing : PathKind::Unknown;
}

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
    if (error == EEXIST)
        return FolderStatus::NotEmpty;
    return RefusedRemoval(FromErrno(error), KindAt(handle_, relative));
}

bool TargetFolder::IsDirectory(std::string_view relative) {
    struct stat info;
    return handle_ >= 0 && !HasNul(relative) &&
           ::fstatat(handle_, Relative(relative).c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode);
}

EntryKind TargetFolder::Look(std::string_view relative, FolderStatus& status) {
    if (handle_ < 0) {
        status = gone_ ? FolderStatus::Missing : openError_;
        return EntryKind::Failed;
    }
    if (HasNul(relative)) {
        status = FolderStatus::BadName;
        return EntryKind::Failed;
    }
    const std::string path = Relative(relative);
    struct stat info;
    if (::fstatat(handle_, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        status = FromErrno(errno);
        if (status == FolderStatus::Missing)
            return EntryKind::Missing;
        return status == FolderStatus::NotDirectory ? EntryKind::NotDirectory : EntryKind::Failed;
    }
    status = FolderStatus::Done;
    if (S_ISDIR(info.st_mode))
        return EntryKind::Directory;
    if (S_ISLNK(info.st_mode) && ::fstatat(handle_, path.c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode))
        return EntryKind::LinkToDirectory;
    return EntryKind::NotDirectory;
}

std::optional<std::string> TargetFolder::LinkText(std::string_view relative) {
    if (handle_ < 0 || HasNul(relative))
        return std::nullopt;
    const std::string path = Relative(relative);
    // A link's text is at most PATH_MAX bytes; one that fills the buffer was cut short.
    std::string text(PATH_MAX, '\0');
    const ssize_t size = ::readlinkat(handle_, path.c_str(), text.data(), text.size());
    if (size < 0 || static_cast<std::size_t>(size) >= text.size())
        return std::nullopt;
    text.resize(static_cast<std::size_t>(size));
    return text;
}

std::optional<std::string> TargetFolder::RealPath() {
    if (handle_ < 0)
        return std::nullopt;
    char* resolved = ::realpath(prefix_.c_str(), nullptr);
    if (!resolved)
        return std::nullopt;
    std::string path(resolved);
    std::free(resolved);
    return path;
}

bool TargetFolder::IsDirectoryLink(std::string_view) {
    return false;
}

bool TargetFolder::IsLink(std::string_view relative) {
    struct stat info;
    return handle_ >= 0 && !HasNul(relative) &&
           ::fstatat(handle_, Relative(relative).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(info.st_mode);
}

TargetFolder::Identity TargetFolder::IdentityOf(std::string_view relative) {
    Identity identity;
    if (handle_ < 0 || HasNul(relative))
        return identity;
    const std::string path = relative.empty() ? std::string(".") : Relative(relative);
#if defined(__linux__) && defined(STATX_ATTR_MOUNT_ROOT)
    // statx tells a mount's root apart even when the mount is a folder of the same file
    // system bound elsewhere, which device numbers alone cannot.
    struct statx found;
    const int flags = AT_SYMLINK_NOFOLLOW | (relative.empty() ? AT_EMPTY_PATH : 0);
    if (::statx(handle_, relative.empty() ? "" : path.c_str(), flags, STATX_TYPE | STATX_INO, &found) == 0) {
        identity.known = true;
        identity.link = S_ISLNK(found.stx_mode);
        identity.mountRoot = (found.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
                             (found.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
        identity.device = makedev(found.stx_dev_major, found.stx_dev_minor);
        identity.number = found.stx_ino;
        return identity;
    }
    if (errno != ENOSYS)
        return identity;
#endif
    struct stat info;
    if (::fstatat(handle_, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return identity;
    identity.known = true;
    identity.link = S_ISLNK(info.st_mode);
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.number = static_cast<std::uint64_t>(info.st_ino);
    return identity;
}

bool TargetFolder::NamesAreExact() {
#ifdef __linux__
    if (handle_ < 0)
        return false;
    struct statfs fs;
    if (::fstatfs(handle_, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC: // also ext2 and ext3
    case TMPFS_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
        break;
    default:
        return false;
    }
    // ext4 and tmpfs can fold case per folder; only the target's own setting matters for the
    // names looked up in it. A system without the flags call has no case folding either.
    const int folder = ::openat(handle_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    int flags = 0;
    const bool read = ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0;
    const int error = errno;
    ::close(folder);
    if (!read)
        return error == ENOTTY;
#ifdef FS_CASEFOLD_FL
    return (flags & FS_CASEFOLD_FL) == 0;
#else
    return (flags & 0x40000000) == 0;
#endif
#else
    return false;
#endif
}

TargetFolder::TargetFolder(const std::string& prefix, int handle)
    : prefix_(prefix), handle_(handle), openError_(FolderStatus::Done) {}

std::unique_ptr<TargetFolder> TargetFolder::Share() {
    if (handle_ < 0 || Gone())
        return nullptr;
    const int handle = ::fcntl(handle_, F_DUPFD_CLOEXEC, 0);
    if (handle < 0)
        return nullptr;
    return std::unique_ptr<TargetFolder>(new TargetFolder(prefix_, handle));
}

} // namespace tesselmo::sys
