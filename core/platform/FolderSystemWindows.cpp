#include "platform/FolderSystem.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <optional>

namespace tesselmo::sys {

namespace {

// CreateDirectoryW stops at MAX_PATH less room for a file name; longer paths go in the
// "\\?\" form, which has no such limit but is taken literally, so it is made from the
// full path that Win32 would have used (separators, "." and ".." already resolved).
constexpr std::size_t LongPathFrom = MAX_PATH - 12;

// The path as Win32 takes it, or nothing when the text is not valid UTF-8 or holds a NUL:
// a replacement character would name another folder than the line does.
std::optional<std::wstring> NativePath(const std::string& utf8) {
    if (utf8.find('\0') != std::string::npos)
        return std::nullopt;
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

FolderStatus FromError(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return FolderStatus::Missing;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return FolderStatus::Exists;
    case ERROR_DIR_NOT_EMPTY:
        return FolderStatus::NotEmpty;
    case ERROR_DIRECTORY:
        return FolderStatus::NotDirectory;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return FolderStatus::NoPermission;
    case ERROR_WRITE_PROTECT:
        return FolderStatus::ReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FolderStatus::NoSpace;
    case ERROR_FILENAME_EXCED_RANGE:
        return FolderStatus::TooLong;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return FolderStatus::BadName;
    default:
        return FolderStatus::Other;
    }
}

FolderStatus MakeOne(const std::string& path) {
    const std::optional<std::wstring> wide = NativePath(path);
    if (!wide)
        return FolderStatus::BadName;
    if (CreateDirectoryW(wide->c_str(), nullptr))
        return FolderStatus::Done;
    const DWORD error = GetLastError();
    // Only a missing folder along the path is worth making parents for.
    if (error == ERROR_FILE_NOT_FOUND)
        return FolderStatus::Other;
    return FromError(error);
}

FolderStatus RemoveOne(const std::string& path) {
    const std::optional<std::wstring> wide = NativePath(path);
    if (!wide)
        return FolderStatus::BadName;
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FromError(GetLastError());
    // RemoveDirectoryW would take away a directory link or junction itself; such a thing is
    // not a folder this program made.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return FolderStatus::NotDirectory;
    if (RemoveDirectoryW(wide->c_str()))
        return FolderStatus::Done;
    return FromError(GetLastError());
}

bool IsDirectoryAt(const std::string& path) {
    const std::optional<std::wstring> wide = NativePath(path);
    if (!wide)
        return false;
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

TargetFolder::TargetFolder(const std::string& prefix)
    : prefix_(prefix), openError_(FolderStatus::Done), gone_(!IsDirectoryAt(prefix)) {}

TargetFolder::~TargetFolder() = default;

bool TargetFolder::Gone() {
    if (!gone_ && !IsDirectoryAt(prefix_))
        gone_ = true;
    return gone_;
}

// The target's own path is never made: a line's parents are made only below it.
FolderStatus TargetFolder::MakeDirectory(std::string_view relative) {
    if (gone_)
        return FolderStatus::Missing;
    return MakeOne(prefix_ + std::string(relative));
}

FolderStatus TargetFolder::RemoveEmptyDirectory(std::string_view relative) {
    if (gone_)
        return FolderStatus::Missing;
    return RemoveOne(prefix_ + std::string(relative));
}

bool TargetFolder::IsDirectory(std::string_view relative) {
    return IsDirectoryAt(prefix_ + std::string(relative));
}

bool TargetFolder::IsDirectoryLink(std::string_view relative) {
    const std::optional<std::wstring> wide = NativePath(prefix_ + std::string(relative));
    if (!wide)
        return true;
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

} // namespace tesselmo::sys

namespace tesselmo::sys {

bool TargetFolder::IsLink(std::string_view relative) {
    return IsDirectoryLink(relative);
}

// Runs there never go on threads (Share gives no second object), so nothing asks.
TargetFolder::Identity TargetFolder::IdentityOf(std::string_view) {
    return {};
}

// Case, short names and trailing dots all make different bytes name one folder there.
bool TargetFolder::NamesAreExact() {
    return false;
}

TargetFolder::TargetFolder(const std::string& prefix, int handle)
    : prefix_(prefix), handle_(handle), openError_(FolderStatus::Done) {}

std::unique_ptr<TargetFolder> TargetFolder::Share() {
    return nullptr;
}

} // namespace tesselmo::sys

namespace tesselmo::sys {

// A reparse point that is a directory is a junction or a directory link; whether it leads
// anywhere is asked of the path through it.
std::optional<std::string> TargetFolder::LinkText(std::string_view) {
    return std::nullopt;
}

std::optional<std::string> TargetFolder::RealPath() {
    return std::nullopt;
}

EntryKind TargetFolder::Look(std::string_view relative, FolderStatus& status) {
    if (gone_) {
        status = FolderStatus::Missing;
        return EntryKind::Failed;
    }
    const std::optional<std::wstring> wide = NativePath(prefix_ + std::string(relative));
    if (!wide) {
        status = FolderStatus::BadName;
        return EntryKind::Failed;
    }
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        status = FromError(GetLastError());
        return status == FolderStatus::Missing ? EntryKind::Missing : EntryKind::Failed;
    }
    status = FolderStatus::Done;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return EntryKind::NotDirectory;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return EntryKind::Directory;
    return IsDirectoryAt(prefix_ + std::string(relative) + "\\.") ? EntryKind::LinkToDirectory
                                                                  : EntryKind::NotDirectory;
}

} // namespace tesselmo::sys
