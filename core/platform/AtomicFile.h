#pragma once

// Replacing a small file so that a crash, a full disk or a power cut never leaves it
// half-written:
//  1. the writer takes its turn: it opens and locks the file's own temporary file in the same
//     folder (same file system, so the rename below is atomic), ".<name>.tmp", waiting at most
//     2 s for another writer's turn to end;
//  2. only then is the file read and its new contents made, so no other writer's change can
//     come between the reading and the replacing;
//  3. the new bytes go into the temporary file, which is flushed to the disk and given the
//     old file's permissions (and owner, where we may set it);
//  4. it is renamed over the old file in one step, and the folder is flushed so that the
//     rename itself survives a power cut.
// Readers see either the whole old file or the whole new one. The temporary file has one
// fixed name, so a crash leaves at most that one behind, and the next write takes it over.
// On any failure the result is false, the temporary file is removed and the old file is
// exactly as it was.
//
// A file whose mode has no write bit at all (the read-only attribute on Windows) is refused,
// whoever runs the program and although its folder would allow replacing it. Where the
// folder refuses the temporary file or its rename (no new entries allowed, a sticky folder,
// a folder standing at the temporary name) but the file itself may be written, the file is
// rewritten in place and flushed instead: that is not crash-safe, but it is the only way such
// a file can change at all. A leftover that cannot be removed then is emptied.
// A symbolic link is followed: the file it points to is replaced and the link stays.
// No open here can block, so the writers' turns keep their time limit: a link, FIFO, socket
// or device at the temporary name is removed, and anything but a regular file at the file's
// own name (or where its link leads) is refused.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tesselmo {

// What a writer decides in its turn, once it has read the file.
enum class UpdateVerdict {
    Refuse,    // write nothing; the update fails
    Unchanged, // the file already holds what it should; the update succeeds, nothing is written
    Replace,   // write the bytes given back
};

// Called once, in the writer's turn; fills in the new contents when it says Replace.
using ContentsUpdate = std::function<UpdateVerdict(std::string& newBytes)>;

// Replaces file's contents with what update makes of them, as described above. A leftover
// temporary file is removed also when nothing is written. True when the file holds the new
// contents (or was left unchanged by the verdict) and is on disk.
bool UpdateFileContents(const std::filesystem::path& file, const ContentsUpdate& update);

bool ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes);

// The temporary file that the replacement uses for file: ".<name>.tmp" beside it.
std::filesystem::path ReplacementTempPath(const std::filesystem::path& file);

namespace detail {
// The platform's half of UpdateFileContents (AtomicFilePosix.cpp, AtomicFileWindows.cpp), for
// the file a link at the name leads to, which is a regular file or not there at all.
bool UpdateResolvedFile(const std::filesystem::path& target, const ContentsUpdate& update);
} // namespace detail

} // namespace tesselmo
