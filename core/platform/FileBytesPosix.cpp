// Reading a file whole with the POSIX calls (FileBytes.h).

#include "platform/FileBytes.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tesselmo {

// Opens the name once, then checks and reads through that one descriptor, gathering the contents
// in a local string that is handed over only if no step failed.
std::error_code ReadFileBytes(const std::filesystem::path& file, std::string& bytes,
                              std::uintmax_t maxBytes) {
    // Never blocks: a FIFO or device at the name opens at once and is then refused.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means a file stands where the path needs a folder, so nothing can exist at the
        // name.
        return errno == ENOENT || errno == ENOTDIR
                   ? std::make_error_code(std::errc::no_such_file_or_directory)
                   : std::error_code(errno, std::generic_category());
    }
    struct stat info {};
    std::error_code result;
    // fstat must succeed before info is used, and the size is compared only for regular files.
    if (::fstat(fd, &info) != 0)
        result = std::error_code(errno, std::generic_category());
    else if (S_ISDIR(info.st_mode))
        result = std::make_error_code(std::errc::is_a_directory);
    else if (!S_ISREG(info.st_mode))
        result = std::make_error_code(std::errc::invalid_argument);
    else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        result = std::make_error_code(std::errc::file_too_large);
    std::string read;
    char buffer[1 << 16];
    while (!result) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result = std::error_code(errno, std::generic_category());
        } else if (got == 0) {
            break;
        } else {
            read.append(buffer, static_cast<std::size_t>(got));
            // Checked after each chunk, so read exceeds the limit by at most one buffer: with
            // maxBytes 100000, a growing file stops at 131072 bytes or sooner.
            if (read.size() > maxBytes) // it grew since its size was taken
                result = std::make_error_code(std::errc::file_too_large);
        }
    }
    ::close(fd);
    // An empty file succeeds too and leaves bytes empty.
    if (!result)
        bytes = std::move(read);
    return result;
}

} // namespace tesselmo
