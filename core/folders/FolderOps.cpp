#include "folders/FolderOps.h"

#include "folders/WindowsNames.h"
#include "platform/TextLines.h"

#include <optional>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tesselmo {

namespace {

// What one attempt to make a single directory found.
enum class Step { There, NoParent, Failed };

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

// A path with a NUL in it would name a shorter path at the system call; such a line
// names no folder at all.
bool HasNul(const std::string& path) {
    return path.find('\0') != std::string::npos;
}

#ifdef _WIN32

// CreateDirectoryW stops at MAX_PATH less room for a file name; longer paths go in the
// "\\?\" form, which has no such limit but is taken literally, so it is made from the
// full path that Win32 would have used (separators, "." and ".." already resolved).
constexpr std::size_t LongPathFrom = MAX_PATH - 12;

// The path as Win32 takes it, or nothing when the text is not valid UTF-8: a replacement
// character would name another folder than the line does.
std::optional<std::wstring> NativePath(const std::string& utf8) {
    if (utf8.empty())
        return std::wstring();
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, 0);
    if (size <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        wide.data(), size);
    if (wide.size() < LongPathFrom || wide.starts_with(L"\\\\?\\"))
        return wide;
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return std::nullopt;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return std::nullopt;
    full.resize(length);
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

bool IsDirectory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Step MakeOne(const std::string& path) {
    const std::optional<std::wstring> wide = NativePath(path);
    if (!wide)
        return Step::Failed;
    if (CreateDirectoryW(wide->c_str(), nullptr))
        return Step::There;
    if (GetLastError() == ERROR_PATH_NOT_FOUND)
        return Step::NoParent;
    return IsDirectory(*wide) ? Step::There : Step::Failed;
}

RemoveStatus RemoveOne(const std::string& path) {
    const std::optional<std::wstring> wide = NativePath(path);
    if (!wide)
        return RemoveStatus::NotThere;
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? RemoveStatus::NotThere
                                                                              : RemoveStatus::Failed;
    }
    // RemoveDirectoryW would take away a directory link or junction itself; such a thing is
    // not a folder this program made.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return RemoveStatus::NotThere;
    if (RemoveDirectoryW(wide->c_str()))
        return RemoveStatus::Removed;
    switch (GetLastError()) {
    case ERROR_DIR_NOT_EMPTY:
        return RemoveStatus::NotEmpty;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
        return RemoveStatus::NotThere;
    default:
        return RemoveStatus::Failed;
    }
}

#else

bool IsDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Step MakeOne(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0)
        return Step::There;
    if (errno == ENOENT)
        return Step::NoParent;
    // Usually EEXIST; whatever the error, what counts is whether a directory is there.
    return IsDirectory(path) ? Step::There : Step::Failed;
}

RemoveStatus RemoveOne(const std::string& path) {
    // rmdir(2) removes nothing but an empty directory: a file or a symbolic link at the
    // path gives ENOTDIR and stays.
    if (::rmdir(path.c_str()) == 0)
        return RemoveStatus::Removed;
    switch (errno) {
    case ENOTEMPTY:
    case EEXIST:
        return RemoveStatus::NotEmpty;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG: // no folder can have such a name, so none is left behind
        return RemoveStatus::NotThere;
    default:
        return RemoveStatus::Failed;
    }
}

#endif

// The end of the parent's path within path[0, end): the last name and the separators
// around it dropped, a leading separator (the root) kept. 0 when the text names no parent.
std::size_t ParentEnd(std::string_view path, std::size_t end) {
    while (end > 0 && IsSeparator(path[end - 1]))
        --end;
    while (end > 0 && !IsSeparator(path[end - 1]))
        --end;
    while (end > 1 && IsSeparator(path[end - 1]))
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
#ifdef _WIN32
    std::string part;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!IsSeparator(line[i]) || i == 0 || IsSeparator(line[i - 1]))
            continue;
        part.assign(prefix);
        part.append(line.substr(0, i));
        const std::optional<std::wstring> wide = NativePath(part);
        if (!wide)
            return true;
        const DWORD attributes = GetFileAttributesW(wide->c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return true;
    }
    return false;
#else
    // POSIX: a symbolic link inside the target is followed; rmdir(2) never removes the
    // link itself.
    (void)prefix;
    (void)line;
    return false;
#endif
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
    if (HasNul(path))
        return false;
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
    // A name with a NUL in it cannot exist; removing the text before it would be wrong.
    if (HasNul(path))
        return RemoveStatus::NotThere;
    return RemoveOne(path);
}

std::string FailureCount(const FolderOutcome& outcome) {
    return std::to_string(outcome.failed) + "/" + std::to_string(outcome.total);
}

std::string KeptCount(const FolderOutcome& outcome) {
    return std::to_string(outcome.kept) + "/" + std::to_string(outcome.total);
}

LinePlace PlaceOfLine(std::string_view line) {
    std::size_t depth = 0;
    std::size_t begin = 0;
    while (begin <= line.size()) {
        std::size_t end = begin;
        while (end < line.size() && !IsSeparator(line[end]))
            ++end;
        const std::string_view name = line.substr(begin, end - begin);
        if (name == "..") {
            if (depth == 0)
                return LinePlace::Outside;
            --depth;
        } else if (!name.empty() && name != ".") {
            ++depth;
        }
        begin = end + 1;
    }
    return depth == 0 ? LinePlace::Target : LinePlace::Inside;
}

namespace {

// What became of one line.
enum class LineResult { Done, Failed, Kept };

// Runs one folder operation per line on prefix + line and counts what it reports.
template <typename LineOperation>
FolderOutcome ForEachLine(std::string_view prefix, std::span<const std::string_view> lines,
                          LineOperation operation) {
    FolderOutcome outcome;
    outcome.total = lines.size();
    const std::string prefixText(prefix);
    std::string path;
    for (std::string_view line : lines) {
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
    }
    return outcome;
}

} // namespace

FolderOutcome CreateFolders(std::string_view prefix, std::span<const std::string_view> lines) {
    return ForEachLine(prefix, lines, [](const std::string&, std::string_view line, const std::string& path) {
        if (PlaceOfLine(line) == LinePlace::Outside || !LineNamesAFolder(line))
            return LineResult::Failed;
        return MakeFolder(path) ? LineResult::Done : LineResult::Failed;
    });
}

FolderOutcome RemoveFolders(std::string_view prefix, std::span<const std::string_view> lines) {
    return ForEachLine(prefix, lines,
                       [](const std::string& prefixText, std::string_view line, const std::string& path) {
                           switch (PlaceOfLine(line)) {
                           case LinePlace::Outside:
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

FolderOutcome CreateListedFolders(std::string_view prefix, std::string_view listText) {
    return CreateFolders(prefix, SplitListLines(listText));
}

FolderOutcome RemoveListedFolders(std::string_view prefix, std::string_view listText) {
    return RemoveFolders(prefix, SplitListLines(listText));
}

} // namespace tesselmo
