#include "platform/AtomicFile.h"

#include <system_error>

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
    return detail::UpdateResolvedFile(target, update);
}

bool ReplaceFileContents(const fs::path& file, std::string_view bytes) {
    return UpdateFileContents(file, [&](std::string& out) {
        out = bytes;
        return UpdateVerdict::Replace;
    });
}

} // namespace tesselmo
