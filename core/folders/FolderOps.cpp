#include "folders/FolderOps.h"

#include "folders/LineNames.h"
#include "folders/WindowsNames.h"
#include "platform/FolderSystem.h"
#include "platform/TextLines.h"

namespace tesselmo {

namespace {

using sys::FolderStatus;

// What one attempt to make a single directory found: a directory is there afterwards,
// its parent is missing, or it failed.
enum class Step { There, NoParent, Failed };

Step MakeOne(const std::string& path) {
    const FolderStatus status = sys::MakeDirectory(path);
    if (status == FolderStatus::Done)
        return Step::There;
    if (status == FolderStatus::Missing)
        return Step::NoParent;
    // Usually "exists"; whatever the error, what counts is whether a directory is there.
    return sys::IsDirectory(path) ? Step::There : Step::Failed;
}

// The end of the parent's path within path[0, end): the last name and the separators
// around it dropped, a leading separator (the root) kept. 0 when the text names no parent.
std::size_t ParentEnd(std::string_view path, std::size_t end) {
    while (end > 0 && sys::IsPathSeparator(path[end - 1]))
        --end;
    while (end > 0 && !sys::IsPathSeparator(path[end - 1]))
        --end;
    while (end > 1 && sys::IsPathSeparator(path[end - 1]))
        --end;
    return end;
}

// Whether a line can name a folder at all here. Windows rewrites some names quietly
// (see WindowsNames.h); such a line is refused before the file system sees it: Create
// counts it as failed, and Undo has nothing of that name to remove, so it is no failure
// there. Every name that POSIX allows is a name the system takes as it is.
bool LineNamesAFolder(std::string_view line) {
#ifdef _WIN32
    return CheckWindowsLine(line) == WindowsNameFault::None;
#else
    (void)line;
    return true;
#endif
}

// Whether Undo must leave the folder a line names because the line reaches it through a
// junction or a directory link that the line itself names: what stands behind a link
// belongs to wherever the link leads, not to the list. The last name is looked at by the
// removal itself; the target folder is the user's choice and is not looked at.
bool ReachedThroughLink(const std::string& prefix, std::string_view line) {
    if constexpr (!sys::DirectoryLinksStopUndo)
        return false;
    std::string part;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (!sys::IsPathSeparator(line[i]) || sys::IsPathSeparator(line[i - 1]))
            continue;
        part.assign(prefix);
        part.append(line.substr(0, i));
        if (sys::IsDirectoryLink(part))
            return true;
    }
    return false;
}

// What became of one line.
enum class LineResult { Done, Failed, Kept };

// Runs one folder operation per line on prefix + line and counts what it reports. The stop
// request is looked at before each line, never inside one.
template <typename LineOperation>
FolderOutcome RunOverLines(std::string_view prefix, std::span<const std::string_view> lines,
                           const FolderProgress& progress, const std::stop_token& stop,
                           LineOperation operation) {
    FolderOutcome outcome;
    outcome.total = lines.size();
    const std::string prefixText(prefix);
    std::string path;
    for (std::string_view line : lines) {
        if (stop.stop_requested())
            break;
        path.assign(prefix);
        path.append(line);
        switch (operation(prefixText, line, path)) {
        case LineResult::Done:
            break;
        case LineResult::Failed:
            ++outcome.failed;
            break;
        case LineResult::Kept:
            ++outcome.kept;
            break;
        }
        ++outcome.done;
        if (progress)
            progress(outcome.done);
    }
    return outcome;
}

} // namespace

std::string FolderPrefix(std::string_view folder) {
    std::string prefix(folder);
    prefix += FolderSeparator;
    return prefix;
}

std::vector<std::string_view> SplitListLines(std::string_view text) {
    std::vector<std::string_view> lines;
    ForEachLine(text, [&](std::size_t begin, std::size_t end, std::size_t) {
        lines.push_back(text.substr(begin, end - begin));
        return true;
    });
    return lines;
}

bool MakeFolder(const std::string& path) {
    Step step = MakeOne(path);
    if (step != Step::NoParent)
        return step == Step::There;

    // Walk up to the first folder that exists (or can be made), then make the missing
    // ones below it from the top down.
    std::vector<std::size_t> missing;
    std::string part;
    std::size_t end = path.size();
    for (;;) {
        end = ParentEnd(path, end);
        if (end == 0)
            return false;
        part.assign(path, 0, end);
        step = MakeOne(part);
        if (step == Step::Failed)
            return false;
        if (step == Step::There)
            break;
        missing.push_back(end);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        part.assign(path, 0, *it);
        if (MakeOne(part) != Step::There)
            return false;
    }
    return MakeOne(path) == Step::There;
}

RemoveStatus RemoveFolder(const std::string& path) {
    switch (sys::RemoveEmptyDirectory(path)) {
    case FolderStatus::Done:
        return RemoveStatus::Removed;
    case FolderStatus::NotEmpty:
        return RemoveStatus::NotEmpty;
    // No folder can have such a path, so none is left behind.
    case FolderStatus::Missing:
    case FolderStatus::NotDirectory:
    case FolderStatus::TooLong:
    case FolderStatus::BadName:
        return RemoveStatus::NotThere;
    default:
        return RemoveStatus::Failed;
    }
}

LinePlace PlaceOfLine(std::string_view line) {
    bool below = false;
    const bool noneUp = ForEachName(line, sys::IsPathSeparator, [&](std::string_view name) {
        if (name == "..")
            return false;
        below = below || (!name.empty() && name != ".");
        return true;
    });
    if (!noneUp)
        return LinePlace::GoesUp;
    return below ? LinePlace::Inside : LinePlace::Target;
}

FolderOutcome CreateFolders(std::string_view prefix, std::span<const std::string_view> lines,
                            const FolderProgress& progress, std::stop_token stop) {
    return RunOverLines(prefix, lines, progress, stop,
                        [](const std::string&, std::string_view line, const std::string& path) {
                            if (PlaceOfLine(line) == LinePlace::GoesUp || !LineNamesAFolder(line))
                                return LineResult::Failed;
                            return MakeFolder(path) ? LineResult::Done : LineResult::Failed;
                        });
}

FolderOutcome RemoveFolders(std::string_view prefix, std::span<const std::string_view> lines,
                            const FolderProgress& progress, std::stop_token stop) {
    return RunOverLines(prefix, lines, progress, stop,
                        [](const std::string& prefixText, std::string_view line, const std::string& path) {
                            switch (PlaceOfLine(line)) {
                            case LinePlace::GoesUp:
                                return LineResult::Failed;
                            case LinePlace::Target:
                                // The target was there before the list; it goes nowhere. A link inside it
                                // cannot lead back to it while it is empty: the link itself is in it.
                                return LineResult::Done;
                            case LinePlace::Inside:
                                break;
                            }
                            if (!LineNamesAFolder(line) || ReachedThroughLink(prefixText, line))
                                return LineResult::Done;
                            switch (RemoveFolder(path)) {
                            case RemoveStatus::Removed:
                            case RemoveStatus::NotThere:
                                return LineResult::Done;
                            case RemoveStatus::NotEmpty:
                                return LineResult::Kept;
                            case RemoveStatus::Failed:
                                break;
                            }
                            return LineResult::Failed;
                        });
}

} // namespace tesselmo
