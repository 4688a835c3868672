#pragma once

// Replacing a small file so that a crash, a full disk or a power cut never leaves it
// half-written:
//  1. the new bytes go into the file's own temporary file in the same folder (same file
//     system, so the rename below is atomic), ".<name>.tmp", which is flushed to the disk;
//  2. it is given the old file's permissions (and owner, where we may set it);
//  3. it is renamed over the old file in one step, and the folder is flushed so that the
//     rename itself survives a power cut.
// Readers see either the whole old file or the whole new one. The temporary file has one
// fixed name, so a crash leaves at most that one behind, and the next write takes it over;
// two writers at once take turns on it instead of writing into each other's file. On any
// failure the result is false, the temporary file is removed and the old file is exactly
// as it was.
//
// A file whose mode has no write bit at all (the read-only attribute on Windows) is refused,
// whoever runs the program and although its folder would allow replacing it. Where the
// folder refuses the temporary file but the file itself may be written, the file is
// rewritten in place and flushed instead: that is not crash-safe, but it is the only way such
// a file can change at all.
// A symbolic link is followed: the file it points to is replaced and the link stays.
// No open here can block, so the writers' turns keep their time limit: a link, FIFO, socket
// or device at the temporary name is removed, and anything but a regular file at the file's
// own name (or where its link leads) is refused.

#include <filesystem>
#include <string_view>

namespace tesselmo {

bool ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes);

// The temporary file that ReplaceFileContents uses for file: ".<name>.tmp" beside it.
std::filesystem::path ReplacementTempPath(const std::filesystem::path& file);

// Removes what a crashed replacement of file left behind, unless another writer is using
// it right now. For a write that finds nothing to change and so replaces nothing.
void RemoveReplacementLeftover(const std::filesystem::path& file);

} // namespace tesselmo
