// Reading a file whole with the Win32 calls (FileBytes.h).

#include "platform/FileBytes.h"

#include <filesystem>
#include <utility>

#include <windows.h>

namespace tesselmo {

std::error_code ReadFileBytes(const std::filesystem::path& file, std::string& bytes,
                              std::uintmax_t maxBytes) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return std::make_error_code(std::errc::no_such_file_or_directory);
    if (status.type() == std::filesystem::file_type::directory)
        return std::make_error_code(std::errc::is_a_directory);
    const auto open = [&] {
        return CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE handle = open();
    // A writer that has just put its new file in place holds it unshared until it closes it,
    // a moment later.
    for (int waited = 0;
         handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION && waited < 2000;
         waited += 2) {
        Sleep(2);
        handle = open();
    }
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? std::make_error_code(std::errc::no_such_file_or_directory)
                   : std::make_error_code(std::errc::permission_denied);
    }
    // Pipes, consoles and devices such as NUL are no files to read settings from.
    BY_HANDLE_FILE_INFORMATION info{};
    std::error_code result;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info))
        result = std::make_error_code(std::errc::invalid_argument);
    else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        result = std::make_error_code(std::errc::is_a_directory);
    else if (((std::uintmax_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow) > maxBytes)
        result = std::make_error_code(std::errc::file_too_large);
    std::string read;
    char buffer[1 << 16];
    while (!result) {
        DWORD got = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) {
            result = std::make_error_code(std::errc::io_error);
        } else if (got == 0) {
            break;
        } else {
            read.append(buffer, got);
            if (read.size() > maxBytes) // it grew since its size was taken
                result = std::make_error_code(std::errc::file_too_large);
        }
    }
    CloseHandle(handle);
    if (!result)
        bytes = std::move(read);
    return result;
}

} // namespace tesselmo
