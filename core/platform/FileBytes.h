#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

// Reading a small file whole, one implementation per platform (FileBytesPosix.cpp,
// FileBytesWindows.cpp).

namespace tesselmo {

// The largest file a read takes when the caller sets no limit of its own.
inline constexpr std::uintmax_t NoSizeLimit = std::numeric_limits<std::uintmax_t>::max();

// Reads a whole file of at most maxBytes. The error says why it could not be:
// no_such_file_or_directory when nothing is there (a link to nowhere included),
// is_a_directory for a folder, file_too_large above maxBytes, another cause for anything
// else that is no readable regular file. bytes is left as it was on any error. It never
// blocks: what stands at the name is opened without waiting and then checked on the open
// file, so a FIFO, socket or device, even one swapped in at any moment, is refused at once.
// On Windows a file that a writer holds unshared for the moment of its replace is waited
// for, 2 s at most.
std::error_code ReadFileBytes(const std::filesystem::path& file, std::string& bytes,
                              std::uintmax_t maxBytes = NoSizeLimit);

} // namespace tesselmo
