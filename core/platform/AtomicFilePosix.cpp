// The POSIX half of replacing a file whole (AtomicFile.h).

#include "platform/AtomicFile.h"

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tesselmo {

namespace fs = std::filesystem;

namespace {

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

} // namespace

bool detail::UpdateResolvedFile(const fs::path& target, const ContentsUpdate& update) {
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

} // namespace tesselmo
