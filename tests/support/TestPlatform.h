#pragma once

// What core tests need from the system beyond std::filesystem, with a POSIX and a Windows
// side: who runs the tests, directory links, and a look at links that std::filesystem of
// the Windows toolchain does not recognise (junctions).

#include <filesystem>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <cstddef>
#include <cstring>
#include <vector>
#include <windows.h>
#include <winioctl.h>
#else
#include <unistd.h>
#endif

namespace tesselmo::testing {

// True when the tests run with rights that no permission bit can stop (root on POSIX), so
// a permission error cannot be made by taking permissions away.
inline bool RunsAsRoot() {
#ifdef _WIN32
    return false;
#else
    return ::geteuid() == 0;
#endif
}

#ifdef _WIN32

// A directory junction at link that leads to target, made the way mklink /J makes one: a
// mount-point reparse point on an empty directory. False when the file system cannot hold
// one.
inline bool MakeJunction(const std::filesystem::path& target, const std::filesystem::path& link) {
    const std::wstring substitute = L"\\??\\" + std::filesystem::absolute(target).make_preferred().wstring();
    const std::wstring print = std::filesystem::absolute(target).make_preferred().wstring();
    if (!CreateDirectoryW(link.c_str(), nullptr))
        return false;
    // The mount-point layout of REPARSE_DATA_BUFFER, which the toolchain's headers lack.
    const std::size_t substituteBytes = substitute.size() * sizeof(wchar_t);
    const std::size_t printBytes = print.size() * sizeof(wchar_t);
    const std::size_t pathBytes = substituteBytes + sizeof(wchar_t) + printBytes + sizeof(wchar_t);
    std::vector<unsigned char> buffer(8 + 8 + pathBytes, 0);
    const auto put16 = [&](std::size_t at, std::size_t value) {
        const WORD word = static_cast<WORD>(value);
        std::memcpy(buffer.data() + at, &word, sizeof word);
    };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(buffer.data(), &tag, sizeof tag);
    put16(4, 8 + pathBytes);                      // ReparseDataLength
    put16(8, 0);                                  // SubstituteNameOffset
    put16(10, substituteBytes);                   // SubstituteNameLength
    put16(12, substituteBytes + sizeof(wchar_t)); // PrintNameOffset
    put16(14, printBytes);                        // PrintNameLength
    std::memcpy(buffer.data() + 16, substitute.data(), substituteBytes);
    std::memcpy(buffer.data() + 16 + substituteBytes + sizeof(wchar_t), print.data(), printBytes);

    HANDLE handle = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        RemoveDirectoryW(link.c_str());
        return false;
    }
    DWORD returned = 0;
    const BOOL made = DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                      static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
    CloseHandle(handle);
    if (!made)
        RemoveDirectoryW(link.c_str());
    return made != 0;
}

#endif

inline bool IsLink(const std::filesystem::path& path);

// Why a test of links is skipped where MakeDirectoryLink cannot make one.
inline constexpr const char* NoDirectoryLinks = "this system makes no directory links (Wine 8 has no "
                                                "junctions, and its CreateSymbolicLinkW does nothing)";

// A link at link to the directory target: a symbolic link on POSIX; on Windows a junction,
// or a directory symbolic link where junctions cannot be made. False when neither gives a
// link (checked, since Wine's CreateSymbolicLinkW reports success and makes nothing).
inline bool MakeDirectoryLink(const std::filesystem::path& target, const std::filesystem::path& link) {
#ifdef _WIN32
    if (MakeJunction(target, link))
        return true;
    CreateSymbolicLinkW(link.c_str(), std::filesystem::absolute(target).make_preferred().c_str(),
                        SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2 /* allow unprivileged create */);
    return IsLink(link);
#else
    std::error_code ec;
    std::filesystem::create_directory_symlink(target, link, ec);
    return !ec;
#endif
}

// A link of any kind at path: a symbolic link, or on Windows any reparse point.
inline bool IsLink(const std::filesystem::path& path) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#else
    std::error_code ec;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec));
#endif
}

// The text of a file that a write creates from nothing: its lines end as the platform's
// text files do (CRLF on Windows), while a write into an existing file keeps its breaks.
inline std::string NewFileText(const std::string& lf) {
#ifdef _WIN32
    std::string native;
    for (const char c : lf)
        native += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return native;
#else
    return lf;
#endif
}

} // namespace tesselmo::testing
