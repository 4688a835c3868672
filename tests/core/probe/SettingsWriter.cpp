// A writer of the settings file in a process of its own, which the crash tests kill:
//
//   settings_writer FOLDER stop VALUE   writes Interval/Hour=VALUE, but stops right before the
//                                       replace, says so with one byte on standard output and
//                                       waits to be killed
//   settings_writer FOLDER loop         says it begins with one byte on standard output, then
//                                       writes Interval/Hour=1, 2, 3, ... until it is killed
//   settings_writer FOLDER turns KEY N  writes Interval/KEY=1 .. N; exit status 0 when every
//                                       write succeeded

#include "settings/SettingsFile.h"
#include "support/ReplaceFault.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs
#endif

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> args;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    // The narrow arguments cannot hold every name; the wide command line can.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return 2;
    for (int i = 1; i < count; ++i)
        args.emplace_back(wide[i]);
    LocalFree(wide);
#else
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
#endif
    if (args.size() < 2)
        return 2;
    const tesselmo::SettingsFolder settings = tesselmo::FixedFolder(args[0]);
    const std::string mode = args[1].string();
    if (mode == "stop" && args.size() == 3) {
        tesselmo::testing::StopBeforeNextReplace();
        tesselmo::WriteConfigString(settings, "Interval", "Hour", args[2].string());
        return 1; // reached only when the write never came to its replace
    }
    if (mode == "loop" && args.size() == 2) {
        std::fputc('w', stdout);
        std::fflush(stdout);
        for (int i = 1;; ++i)
            tesselmo::WriteConfigString(settings, "Interval", "Hour", std::to_string(i));
    }
    if (mode == "turns" && args.size() == 4) {
        const std::string key = args[2].string();
        const int writes = std::stoi(args[3].string());
        bool all = true;
        for (int i = 1; i <= writes; ++i)
            all = tesselmo::WriteConfigString(settings, "Interval", key, std::to_string(i)) && all;
        return all ? 0 : 1;
    }
    return 2;
}
