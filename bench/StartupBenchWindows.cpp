// Start-up of the program against a bare Qt window, on Windows (and under Wine): the time
// from starting the process to the moment a top-level window of it is visible, each run
// in an empty folder of its own. The two alternate which goes first.
//
//   bench_startup [runs [program]]
//
// program defaults to tesselmo.exe beside this one, the build's own; the bare
// window is bench_bare_window.exe beside this one. Both need a display: under Wine a real
// or virtual X screen (scripts/virtual-screen.sh), with Qt's Windows platform.

#include "StartupRuns.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using tesselmo::bench::Start;

struct Search {
    DWORD process;
    bool found = false;
};

BOOL CALLBACK LookAtWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == nullptr) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

// Processor time the process has had so far, user and kernel, in seconds.
double ProcessorSeconds(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    const auto seconds = [](const FILETIME& time) {
        return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime) /
               1e7;
    };
    return seconds(kernel) + seconds(user);
}

// From the start of program until a window of it is visible. The process is ended afterwards.
Start TimeToVisibleWindow(const std::filesystem::path& program) {
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path(error) /
        ("tesselmo-start-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()));
    if (!std::filesystem::create_directory(folder, error))
        return {};
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const auto start = std::chrono::steady_clock::now();
    if (!CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.wstring().c_str(), &startup, &process)) {
        std::filesystem::remove_all(folder, error);
        return {};
    }
    Start seconds;
    // Windows offers no notice of another process's first window that Wine keeps too, so the
    // windows are looked at in a tight loop; a millisecond is well below what is measured.
    const auto deadline = start + std::chrono::seconds(30);
    Search search{process.dwProcessId};
    while (std::chrono::steady_clock::now() < deadline) {
        EnumWindows(LookAtWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            seconds.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            seconds.processor = ProcessorSeconds(process.hProcess);
            break;
        }
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0)
            break;
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::filesystem::remove_all(folder, error);
    return seconds;
}

std::filesystem::path OwnFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(std::wstring(path, length)).parent_path();
}

} // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    const std::filesystem::path timed =
        argc > 2 ? std::filesystem::path(argv[2]) : OwnFolder() / "tesselmo.exe";
    const std::filesystem::path bare = OwnFolder() / "bench_bare_window.exe";
    if (runs <= 0) {
        std::fprintf(stderr, "usage: bench_startup [runs [program]]\n");
        return 2;
    }
    if (!tesselmo::bench::CompareStarts(
            runs, "visible", [&] { return TimeToVisibleWindow(timed); },
            [&] { return TimeToVisibleWindow(bare); })) {
        std::fprintf(stderr, "a window did not appear within half a minute\n");
        return 1;
    }
    return 0;
}
