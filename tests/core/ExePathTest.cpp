// The program finds its own folder, where its language files lie, wherever it was put:
// a copy of a small probe program is started from a folder whose name is not ASCII.

#include "platform/ExePath.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
// POSIX leaves this declaration to the program; passing it to posix_spawn gives the child this
// process's environment.
extern char** environ;
#endif

namespace tesselmo {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr const char* ProbeName = "exe_folder_probe.exe";
#else
constexpr const char* ProbeName = "exe_folder_probe";
#endif

// Starts program with one argument and gives its exit status, or -1 when it did not start.
int RunProgram(const fs::path& program, const fs::path& argument) {
#ifdef _WIN32
    // CreateProcessW takes one command line, so each path is quoted to stay one argument despite
    // the blanks in the folder's name. The string is not const because the call may write into it.
    std::wstring commandLine = L"\"" + program.wstring() + L"\" \"" + argument.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
#else
    const std::string programText = program.string();
    const std::string argumentText = argument.string();
    // argv only borrows the two strings above, which must outlive the spawn call, and a null
    // pointer ends it.
    char* const argv[] = {const_cast<char*>(programText.c_str()), const_cast<char*>(argumentText.c_str()),
                          nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, programText.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    // A child ended by a signal has no exit status and also gives -1.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
#endif
}

TEST(ExecutableFolder, IsFoundUnderAFolderWithANonAsciiName) {
    const fs::path ownFolder = ExecutableFolder();
    ASSERT_FALSE(ownFolder.empty());
    const fs::path probe = ownFolder / ProbeName;
    ASSERT_TRUE(fs::exists(probe)) << "the probe is built beside the tests";

    testing::TempDir dir;
    // The literal is split because a hex escape takes every hex digit that follows: "\xBCf" would
    // read the f of "fung" as part of the number.
    const fs::path folder = dir / "Pr\xC3\xBC"
                                  "fung \xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9 \xD0\xB6";
    fs::create_directory(folder);
    const fs::path copy = folder / ProbeName;
    fs::copy_file(probe, copy);
    const fs::path answer = dir / "answer.txt";

    ASSERT_EQ(RunProgram(copy, answer), 0);
    const std::string reported = testing::ReadAll(answer);
    // Through char8_t the path reads the bytes as UTF-8; from a plain string Windows would use its
    // code page.
    const fs::path found(std::u8string(reported.begin(), reported.end()));
    // Equivalence accepts another spelling of the same folder, such as through a link; the next
    // check then demands the exact last name, which a trailing separator would leave empty.
    EXPECT_TRUE(fs::equivalent(found, folder)) << reported;
    EXPECT_EQ(found.filename(), folder.filename()) << reported;
}

} // namespace
} // namespace tesselmo
