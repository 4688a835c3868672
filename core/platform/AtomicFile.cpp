#include "platform/AtomicFile.h"

#include <system_error>

#ifdef _WIN32
#include <algorithm>
#include <vector>
#include <windows.h>
#else
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tesselmo {

namespace fs = std::filesystem;

namespace {

// The file a write goes to: the target of a symbolic link, so the link is kept. A link
// whose target is missing makes that target.
bool ResolveTarget(const fs::path& file, fs::path& target) {
    std::error_code ec;
    target = file;
    for (int hops = 0; hops < 40; ++hops) {
        const fs::file_status status = fs::symlink_status(target, ec);
        if (ec && status.type() != fs::file_type::not_found)
            return false;
        if (status.type() != fs::file_type::symlink)
            break;
        fs::path next = fs::read_symlink(target, ec);
        if (ec)
            return false;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    const fs::file_status status = fs::status(target, ec);
    if (status.type() == fs::file_type::not_found)
        return true;
    return !ec && status.type() == fs::file_type::regular;
}

#ifdef _WIN32

bool WriteAll(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// Not crash-safe: for a file whose folder refuses new files.
bool RewriteInPlace(const fs::path& target, std::string_view bytes) {
    HANDLE handle = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = GetFileType(handle) == FILE_TYPE_DISK && WriteAll(handle, bytes) &&
                    SetEndOfFile(handle) && FlushFileBuffers(handle);
    CloseHandle(handle);
    return ok;
}

// Opens the temporary file for writing and deleting, shared with nobody, so that a second
// writer fails instead of writing into it. A leftover that refuses to be overwritten (hidden
// or read-only) is deleted first.
HANDLE OpenTemp(const fs::path& temp) {
    const DWORD access = GENERIC_WRITE | DELETE;
    HANDLE handle =
        CreateFileW(temp.c_str(), access, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED &&
        GetFileAttributesW(temp.c_str()) != INVALID_FILE_ATTRIBUTES) {
        SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (DeleteFileW(temp.c_str()))
            handle =
                CreateFileW(temp.c_str(), access, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        else
            SetLastError(ERROR_ACCESS_DENIED);
    }
    return handle;
}

// Renames the open file over target while it is still held, so nobody can slip another
// file in between.
bool RenameOpenFile(HANDLE handle, const fs::path& target) {
    const std::wstring name = target.wstring();
    const std::size_t size = sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(size, 0);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::copy(name.begin(), name.end(), info->FileName);
    return SetFileInformationByHandle(handle, FileRenameInfo, info, static_cast<DWORD>(size)) != 0;
}

bool Replace(const fs::path& target, std::string_view bytes) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool hadOld = attributes != INVALID_FILE_ATTRIBUTES;
    // A read-only file refuses to be replaced, whoever asks: that is what read-only means.
    if (hadOld && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return false;

    const fs::path temp = ReplacementTempPath(target);
    HANDLE handle = OpenTemp(temp);
    if (handle == INVALID_HANDLE_VALUE) {
        if (hadOld && GetLastError() == ERROR_ACCESS_DENIED)
            return RewriteInPlace(target, bytes);
        return false;
    }
    const bool ok = WriteAll(handle, bytes) && FlushFileBuffers(handle) && RenameOpenFile(handle, target);
    if (!ok) {
        FILE_DISPOSITION_INFO dispose{};
        dispose.DeleteFile = TRUE;
        SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose);
    }
    CloseHandle(handle);
    // The old file's attributes (hidden, say) go over to the new one.
    if (ok && hadOld)
        SetFileAttributesW(target.c_str(), attributes);
    return ok;
}

void RemoveLeftover(const fs::path& target) {
    // A writer at work holds the file unshared, so deleting it fails then.
    DeleteFileW(ReplacementTempPath(target).c_str());
}

#else

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

mode_t NewFileMode() {
    // The process's umask can only be read by setting it; nothing else runs meanwhile.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

void FlushFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Root passes every access(2) check, so the mode's write bits are looked at as well.
bool MayWrite(const fs::path& target, const struct stat& info) {
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(target.c_str(), W_OK) == 0;
}

// How long a writer waits for the others' turns to end: a write takes milliseconds, and a
// writer that hangs must not hang us.
constexpr auto TurnWait = std::chrono::seconds(2);

bool LockExclusive(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == ENOLCK || errno == EINVAL || errno == ENOSYS)
            return true; // a file system without locks: the name check below still holds
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        ::usleep(2000);
    }
}

// Not crash-safe: for a file whose folder refuses new files.
bool RewriteInPlace(const fs::path& target, std::string_view bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat opened {};
    // Writers of the same file in place take turns, as writers of the temporary file do.
    bool ok = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
              LockExclusive(fd, std::chrono::steady_clock::now() + TurnWait);
    ok = ok && WriteAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
         ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}

// Whether what stands at a name is something no writer of ours made there: a link, a FIFO, a
// socket or a device. Such a thing is removed rather than opened or written through.
bool IsForeign(const struct stat& info) {
    return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

// Opens the temporary file, locked and emptied, or -1 with errno set. A leftover of a crash
// is taken over, anything foreign at the name removed. Whoever holds the lock owns the name:
// a file that the name no longer leads to once we hold it (another writer renamed it in the
// meantime) is let go and the name opened again.
int OpenTemp(const fs::path& temp) {
    const auto deadline = std::chrono::steady_clock::now() + TurnWait;
    while (std::chrono::steady_clock::now() < deadline) {
        struct stat there {};
        if (::lstat(temp.c_str(), &there) == 0 && IsForeign(there) && ::unlink(temp.c_str()) == 0)
            continue;
        // O_NONBLOCK: whatever is slipped in after the look above must not hold the open.
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int error = errno;
            // A leftover we may not open (another user's) is removed if the folder lets us.
            if ((error == EACCES || error == EPERM || error == ELOOP || error == ENXIO) &&
                ::lstat(temp.c_str(), &there) == 0 && !S_ISDIR(there.st_mode) && ::unlink(temp.c_str()) == 0)
                continue;
            errno = error;
            return -1;
        }
        if (!LockExclusive(fd, deadline)) {
            ::close(fd);
            errno = EBUSY;
            return -1;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) != 0) {
            ::close(fd);
            return -1;
        }
        const bool same = ::lstat(temp.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
                          named.st_ino == opened.st_ino;
        if (same && S_ISREG(opened.st_mode) && opened.st_nlink == 1 && ::ftruncate(fd, 0) == 0)
            return fd;
        if (same)
            ::unlink(temp.c_str());
        ::close(fd);
    }
    errno = EBUSY;
    return -1;
}

void RemoveLeftover(const fs::path& target) {
    const fs::path temp = ReplacementTempPath(target);
    struct stat there {};
    if (::lstat(temp.c_str(), &there) != 0 || S_ISDIR(there.st_mode))
        return;
    if (IsForeign(there)) {
        ::unlink(temp.c_str());
        return;
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return; // swapped since the look above, or another user's: left for the next write
    struct stat opened {};
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::lstat(temp.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        ::unlink(temp.c_str());
    ::close(fd);
}

bool Replace(const fs::path& target, std::string_view bytes) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    struct stat old {};
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    // A file the user made read-only is left alone, although the folder would let us
    // put a new one in its place.
    if (hadOld && !MayWrite(target, old))
        return false;

    const fs::path temp = ReplacementTempPath(target);
    const int fd = OpenTemp(temp);
    if (fd < 0) {
        if (hadOld && (errno == EACCES || errno == EPERM))
            return RewriteInPlace(target, bytes);
        return false;
    }
    bool ok = ::fchmod(fd, hadOld ? (old.st_mode & 07777) : NewFileMode()) == 0;
    if (ok && hadOld && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Only a privileged process may give the file away; without that the new file
        // stays ours, which is still readable and writable by us.
        [[maybe_unused]] const int kept = ::fchown(fd, old.st_uid, old.st_gid);
    }
    ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Renamed while the lock is held, so the name is never someone else's at that moment.
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    ok = (::close(fd) == 0) && ok;
    if (ok)
        FlushFolder(folder);
    return ok;
}

#endif

} // namespace

fs::path ReplacementTempPath(const fs::path& file) {
    fs::path name(".");
    name += file.filename();
    name += ".tmp";
    return file.parent_path() / name;
}

void RemoveReplacementLeftover(const fs::path& file) {
    fs::path target;
    if (ResolveTarget(file, target))
        RemoveLeftover(target);
}

bool ReplaceFileContents(const fs::path& file, std::string_view bytes) {
    fs::path target;
    if (!ResolveTarget(file, target))
        return false;
    return Replace(target, bytes);
}

} // namespace tesselmo
