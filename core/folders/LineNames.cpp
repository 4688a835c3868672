/*
 * Reads where a line leads from its text alone, by walking its names with ForEachName. The views
 * handed back point into the line's own characters, so that text must outlive them.
 */
#include "folders/LineNames.h"

#include "platform/FolderSystem.h"

namespace tesselmo {

std::string_view FirstFolderName(std::string_view line) {
    std::string_view first;
    ForEachName(line, sys::IsPathSeparator, [&](std::string_view name) {
        if (!GoesDown(name))
            return true;
        // A ".." ends the walk without being taken: "./a/b" gives "a", while "../a" gives an empty
        // view.
        if (name != "..")
            first = name;
        return false;
    });
    return first;
}

bool GoesBelowFirstFolder(std::string_view line) {
    int down = 0;
    ForEachName(line, sys::IsPathSeparator, [&](std::string_view name) {
        down += GoesDown(name);
        return down < 2;
    });
    return down >= 2;
}

void AddFoldersOnTheWay(std::string_view line, std::vector<std::string_view>& into) {
    int down = 0;
    ForEachName(line, sys::IsPathSeparator, [&](std::string_view name) {
        const std::size_t end = NameEnd(line, name);
        // For "a/b/c", b brings down to 2 and ends at 3, and 3 + 1 < 5 adds "a/b"; c ends at 5 and
        // is left out.
        down += GoesDown(name);
        // Not for the line's own last name: a link there is never followed.
        if (GoesDown(name) && down >= 2 && end + 1 < line.size())
            into.push_back(line.substr(0, end));
        return true;
    });
}

} // namespace tesselmo
