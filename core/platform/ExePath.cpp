/*
 * Asks the operating system for the running executable's path and cuts it to the folder, or gives
 * an empty path when the call fails.
 */
#include "platform/ExePath.h"

#include <system_error>

#ifdef _WIN32
#include <vector>
#include <windows.h>
#endif

namespace tesselmo {

std::filesystem::path ExecutableFolder() {
#ifdef _WIN32
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        // A path that was cut reports the full buffer size, so only a smaller length is whole; 260
        // characters grow to 520, then 1040.
        if (length < buffer.size())
            return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return exe.parent_path();
#endif
}

} // namespace tesselmo
