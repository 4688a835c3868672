#include "platform/AtomicFile.h"

#include <system_error>

#ifdef _WIN32
#include <algorithm>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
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

bool Replace(const fs::path& target, std::string_view bytes) {
    // Read-only asks that the file not be changed, and a rename would replace it anyway.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return false;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(L".");
    wchar_t temp[MAX_PATH + 1];
    if (GetTempFileNameW(folder.c_str(), L"cfg", 0, temp) == 0)
        return false;
    HANDLE handle =
        CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DeleteFileW(temp);
        return false;
    }
    const bool written = WriteAll(handle, bytes) && FlushFileBuffers(handle);
    CloseHandle(handle);
    // The old file's attributes (hidden, system, archive, ...) go over to the new one.
    if (written && attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesW(temp, attributes);
    if (!written || !MoveFileExW(temp, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temp);
        return false;
    }
    return true;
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
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool Replace(const fs::path& target, std::string_view bytes) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    struct stat old {};
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    // A file the user made read-only is left alone, although the folder would let us
    // put a new one in its place.
    if (hadOld && ::access(target.c_str(), W_OK) != 0)
        return false;

    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, hadOld ? (old.st_mode & 07777) : NewFileMode()) == 0;
    if (ok && hadOld && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Only a privileged process may give the file away; without that the new file
        // stays ours, which is still readable and writable by us.
        [[maybe_unused]] const int kept = ::fchown(fd, old.st_uid, old.st_gid);
    }
    ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(pattern.c_str(), target.c_str()) != 0) {
        ::unlink(pattern.c_str());
        return false;
    }
    FlushFolder(folder);
    return true;
}

#endif

} // namespace

bool ReplaceFileContents(const fs::path& file, std::string_view bytes) {
    fs::path target;
    if (!ResolveTarget(file, target))
        return false;
    return Replace(target, bytes);
}

} // namespace tesselmo
