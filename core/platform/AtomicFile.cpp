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

// A link is written through to its target, so the link stays.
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

// A write takes milliseconds; a writer that hangs must not hang us.
constexpr DWORD TurnWaitMs = 2000;

// Sharing with no other writer is the writers' turn on Windows.
HANDLE OpenForTurn(const fs::path& name, DWORD access, DWORD share, DWORD creation) {
    const ULONGLONG deadline = GetTickCount64() + TurnWaitMs;
    for (;;) {
        HANDLE handle =
            CreateFileW(name.c_str(), access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION ||
            GetTickCount64() >= deadline)
            return handle;
        Sleep(2);
    }
}

// Not crash-safe: for a file whose folder refuses new files.
bool UpdateInPlace(const fs::path& target, const ContentsUpdate& update) {
    HANDLE handle = OpenForTurn(target, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    std::string bytes;
    const UpdateVerdict verdict =
        GetFileType(handle) == FILE_TYPE_DISK ? update(bytes) : UpdateVerdict::Refuse;
    bool ok = verdict == UpdateVerdict::Unchanged;
    if (verdict == UpdateVerdict::Replace)
        ok = WriteAll(handle, bytes) && SetEndOfFile(handle) && FlushFileBuffers(handle);
    CloseHandle(handle);
    return ok;
}

bool RewriteInPlace(const fs::path& target, std::string_view bytes) {
    return UpdateInPlace(target, [&](std::string& out) {
        out = bytes;
        return UpdateVerdict::Replace;
    });
}

// A hidden or read-only leftover refuses CREATE_ALWAYS, so it is deleted first.
HANDLE OpenTemp(const fs::path& temp) {
    const DWORD access = GENERIC_WRITE | DELETE;
    HANDLE handle = OpenForTurn(temp, access, 0, CREATE_ALWAYS);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED &&
        GetFileAttributesW(temp.c_str()) != INVALID_FILE_ATTRIBUTES) {
        SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (DeleteFileW(temp.c_str()))
            handle = OpenForTurn(temp, access, 0, CREATE_ALWAYS);
        else
            SetLastError(ERROR_ACCESS_DENIED);
    }
    return handle;
}

// Renamed while held, so nobody can slip another file in between.
bool RenameOpenFile(HANDLE handle, const fs::path& target) {
    const std::wstring name = target.wstring();
    const std::size_t size = sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(size, 0);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::copy(name.begin(), name.end(), info->FileName);
    // A reader of the old file that does not share it for deleting (a virus scanner, say)
    // keeps it from being replaced until it lets go, which takes moments.
    const ULONGLONG deadline = GetTickCount64() + TurnWaitMs;
    for (;;) {
        if (SetFileInformationByHandle(handle, FileRenameInfo, info, static_cast<DWORD>(size)))
            return true;
        const DWORD error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) ||
            GetTickCount64() >= deadline)
            return false;
        Sleep(2);
    }
}

void DeleteOnClose(HANDLE handle) {
    FILE_DISPOSITION_INFO dispose{};
    dispose.DeleteFile = TRUE;
    SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose);
}

bool Update(const fs::path& target, const ContentsUpdate& update) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool hadOld = attributes != INVALID_FILE_ATTRIBUTES;
    // A read-only file refuses to be replaced, whoever asks: that is what read-only means.
    if (hadOld && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return false;

    HANDLE handle = OpenTemp(ReplacementTempPath(target));
    if (handle == INVALID_HANDLE_VALUE) {
        if (hadOld && GetLastError() == ERROR_ACCESS_DENIED)
            return UpdateInPlace(target, update);
        return false;
    }
    std::string bytes;
    const UpdateVerdict verdict = update(bytes);
    bool ok = verdict == UpdateVerdict::Unchanged;
    bool renamed = false;
    if (verdict == UpdateVerdict::Replace && WriteAll(handle, bytes) && FlushFileBuffers(handle)) {
        renamed = RenameOpenFile(handle, target);
        // A folder that takes no new names: the file itself may still be written.
        ok = renamed || (hadOld && GetLastError() == ERROR_ACCESS_DENIED && RewriteInPlace(target, bytes));
    }
    if (!renamed)
        DeleteOnClose(handle);
    CloseHandle(handle);
    // The old file's attributes (hidden, say) go over to the new one.
    if (renamed && hadOld)
        SetFileAttributesW(target.c_str(), attributes);
    return ok;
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

// A write takes milliseconds; a writer that hangs must not hang us.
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

// Not crash-safe: for a file whose folder refuses new files; the turn is a lock on the file itself.
bool UpdateInPlace(const fs::path& target, const ContentsUpdate& update) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat opened {};
    std::string bytes;
    const bool turn = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                      LockExclusive(fd, std::chrono::steady_clock::now() + TurnWait);
    const UpdateVerdict verdict = turn ? update(bytes) : UpdateVerdict::Refuse;
    bool ok = verdict == UpdateVerdict::Unchanged;
    if (verdict == UpdateVerdict::Replace)
        ok =
            WriteAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}

bool RewriteInPlace(const fs::path& target, std::string_view bytes) {
    return UpdateInPlace(target, [&](std::string& out) {
        out = bytes;
        return UpdateVerdict::Replace;
    });
}

// Links, FIFOs, sockets and devices are no writer's leftover: removed, never opened.
bool IsForeign(const struct stat& info) {
    return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

// Whoever holds the lock on the file the name still leads to owns the name; -1 with errno set.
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
        // Another user's leftover goes where the folder lets it go; we make our own.
        if (same && opened.st_uid != ::geteuid() && ::unlink(temp.c_str()) == 0) {
            ::close(fd);
            continue;
        }
        if (same && S_ISREG(opened.st_mode) && opened.st_nlink == 1 && ::ftruncate(fd, 0) == 0)
            return fd;
        if (same)
            ::unlink(temp.c_str());
        ::close(fd);
    }
    errno = EBUSY;
    return -1;
}

// No new names, a sticky folder, or a folder at the temporary name: the file may still be written.
bool RefusedByTheFolder(int error) {
    return error == EACCES || error == EPERM || error == EISDIR;
}

// The old file's mode, and its owner where we may set it; a new file's mode without one.
bool TakeOverPermissions(int fd, const fs::path& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0)
        return ::fchmod(fd, NewFileMode()) == 0;
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        // Only a privileged process may give the file away; otherwise it stays ours.
        [[maybe_unused]] const int kept = ::fchown(fd, old.st_uid, old.st_gid);
    }
    return true;
}

bool Update(const fs::path& target, const ContentsUpdate& update) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    struct stat old {};
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    // Read-only means left alone, although the folder would let us replace it.
    if (hadOld && !MayWrite(target, old))
        return false;

    const fs::path temp = ReplacementTempPath(target);
    const int fd = OpenTemp(temp);
    if (fd < 0)
        return hadOld && RefusedByTheFolder(errno) && UpdateInPlace(target, update);

    // Our turn: the file is read only now, so no other writer's change can come between.
    std::string bytes;
    const UpdateVerdict verdict = update(bytes);
    bool ok = false;
    bool renamed = false;
    if (verdict == UpdateVerdict::Replace) {
        // Another user's leftover cannot take the file's mode, so it is not renamed over it.
        int error = TakeOverPermissions(fd, target) ? 0 : errno;
        if (!error && !(WriteAll(fd, bytes) && ::fsync(fd) == 0))
            error = EIO;
        // Renamed while the lock is held, so the name is never someone else's at that moment.
        if (!error) {
            renamed = ::rename(temp.c_str(), target.c_str()) == 0;
            error = renamed ? 0 : errno;
        }
        // Never in place after a failed write: a full disk would then cut the file short.
        ok = renamed || (hadOld && RefusedByTheFolder(error) && RewriteInPlace(target, bytes));
    }
    // What is left at the temporary name is removed where the folder lets us, and emptied where not.
    if (!renamed && ::unlink(temp.c_str()) != 0) {
        [[maybe_unused]] const int emptied = ::ftruncate(fd, 0);
    }
    ok = (::close(fd) == 0) && ok;
    if (renamed && ok)
        FlushFolder(folder);
    return ok || verdict == UpdateVerdict::Unchanged;
}

#endif

} // namespace

fs::path ReplacementTempPath(const fs::path& file) {
    fs::path name(".");
    name += file.filename();
    name += ".tmp";
    return file.parent_path() / name;
}

bool UpdateFileContents(const fs::path& file, const ContentsUpdate& update) {
    fs::path target;
    if (!ResolveTarget(file, target))
        return false;
    return Update(target, update);
}

bool ReplaceFileContents(const fs::path& file, std::string_view bytes) {
    return UpdateFileContents(file, [&](std::string& out) {
        out = bytes;
        return UpdateVerdict::Replace;
    });
}

} // namespace tesselmo
