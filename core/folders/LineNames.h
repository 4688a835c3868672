#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tesselmo {

// The names of a line, as every rule about a line's names reads them: the pieces between
// the characters for which isSeparator is true, from the first to the last, empty pieces
// included (a line "", a leading, doubled or final separator each give one). visit(name)
// is called for each; the walk stops early, and gives false, when visit returns false.
template <typename IsSeparator, typename Visit>
bool ForEachName(std::string_view line, IsSeparator isSeparator, Visit&& visit) {
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && !isSeparator(line[i]))
            continue;
        if (!visit(line.substr(begin, i - begin)))
            return false;
        begin = i + 1;
    }
    return true;
}

// Whether a name of a line leads one folder further down: every name does but the empty one
// (a doubled, leading or final separator) and ".". A ".." is a name like any other here; the
// rules that meet one refuse its line on their own.
inline bool GoesDown(std::string_view name) {
    return !name.empty() && name != ".";
}

// Where a name that ForEachName gave for line ends in it, so that line.substr(0, NameEnd(...))
// is the path up to and with that name.
inline std::size_t NameEnd(std::string_view line, std::string_view name) {
    return static_cast<std::size_t>(name.data() - line.data()) + name.size();
}

// The lines of a list run side by side only where they cannot meet on disk; these tell
// where a line leads, by its names alone, with the platform's separators.

// The first name of a line that goes down, or an empty view when the line has none or that
// name is "..".
std::string_view FirstFolderName(std::string_view line);

// True when a line names a folder below its first one ("a/b", but not "a", "a/" or "a/.").
bool GoesBelowFirstFolder(std::string_view line);

// Adds to into each folder that the line passes through below its first one, as the line
// spells it: "a/b" for "a/b/c", nothing for "a/b".
void AddFoldersOnTheWay(std::string_view line, std::vector<std::string_view>& into);

} // namespace tesselmo
