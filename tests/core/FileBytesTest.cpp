/*
 * Runs one table of names and size limits through ReadFileBytes in a temporary folder, checking
 * both the returned error code and what is left in the output string.
 */
#include "platform/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace tesselmo {
namespace {

using testing::TempDir;

TEST(FileBytes, AFileThatCannotBeReadSaysWhy) {
    TempDir dir;
    dir.Write("real.ini", "[S]\nk=v\n");
    std::filesystem::create_directory(dir / "folder.ini");
#ifndef _WIN32
    // The link itself exists but gone.ini is never made, so the expected error is about its
    // destination.
    std::filesystem::create_symlink(dir / "gone.ini", dir / "dangling.ini");
#endif
    struct Case {
        const char* name;
        std::error_code expected;
        std::uintmax_t maxBytes = NoSizeLimit;
    };
    // real.ini holds 8 bytes, 4 per line with its newline: a limit of 8 still reads it, 7 is too
    // small.
    const Case cases[] = {
        {"real.ini", {}},
        {"real.ini", {}, 8},
        {"real.ini", std::make_error_code(std::errc::file_too_large), 7},
        {"none.ini", std::make_error_code(std::errc::no_such_file_or_directory)},
        {"folder.ini", std::make_error_code(std::errc::is_a_directory)},
#ifndef _WIN32
        {"dangling.ini", std::make_error_code(std::errc::no_such_file_or_directory)},
#endif
    };
    for (const Case& c : cases) {
        // Refilled for each case, so a failed read that cleared or partly filled the string would
        // show.
        std::string bytes = "old";
        EXPECT_EQ(ReadFileBytes(dir / c.name, bytes, c.maxBytes), c.expected) << c.name;
        EXPECT_EQ(bytes, c.expected ? "old" : "[S]\nk=v\n") << c.name;
    }
}

} // namespace
} // namespace tesselmo
