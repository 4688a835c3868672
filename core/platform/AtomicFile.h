#pragma once

// Replacing a small file so that a crash, a full disk or a power cut never leaves it
// half-written:
//  1. the new bytes go into a fresh temporary file in the same folder (same file system,
//     so the rename below is atomic), which is flushed to the disk before it is closed;
//  2. it is given the old file's permissions (and owner, where we may set it);
//  3. it is renamed over the old file in one step, and the folder is flushed so that the
//     rename itself survives a power cut.
// Readers see either the whole old file or the whole new one. On any failure the result
// is false, the temporary file is removed and the old file is exactly as it was. A file
// we may not write (read-only) is refused even where its folder would allow replacing it.
// A symbolic link is followed: the file it points to is replaced and the link stays.

#include <filesystem>
#include <string_view>

namespace tesselmo {

bool ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes);

} // namespace tesselmo
