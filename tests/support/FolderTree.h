#pragma once

#include "text/Utf8Path.h"

#include <filesystem>
#include <set>
#include <string>

namespace tesselmo::testing {

// Every entry below a folder with its kind ('d' folder, 'f' anything else, 'l' a link, not
// followed) and its path from the folder, so that two trees compare whole in one assertion.
inline std::set<std::string> FolderTree(const std::filesystem::path& top) {
    namespace fs = std::filesystem;
    std::set<std::string> tree;
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
        const fs::file_status status = it->symlink_status();
        const char kind = fs::is_symlink(status) ? 'l' : fs::is_directory(status) ? 'd' : 'f';
        tree.insert(kind + (" " + Utf8FromPath(fs::relative(it->path(), top))));
    }
    return tree;
}

} // namespace tesselmo::testing
