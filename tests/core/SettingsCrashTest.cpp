// The settings file while its writer is killed: a real child process writes, and is killed
// (SIGKILL on POSIX, TerminateProcess on Windows) either right before its replace or at any
// moment of a run of writes. Whatever the moment, the file holds the whole old or the whole
// new content, at most one temporary file is left beside it, and the next write leaves none.

#include "platform/ExePath.h"
#include "settings/SettingsFile.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tesselmo {
namespace {

namespace fs = std::filesystem;
using testing::ChildProcess;

class SettingsCrashTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(temp.Path().empty()); }

    // The settings file of this test's folder.
    std::string ReadConfigString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
        return tesselmo::ReadConfigString(settings, section, key, defaultValue);
    }
    bool WriteConfigString(std::string_view section, std::string_view key, std::string_view value) const {
        return tesselmo::WriteConfigString(settings, section, key, value);
    }

    std::vector<std::string> Others() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp.Path()))
            if (entry.path().filename() != "Config.ini")
                names.push_back(entry.path().filename().string());
        return names;
    }

    // The writer program beside the tests, writing into this test's folder.
    std::unique_ptr<ChildProcess> StartWriter(const std::vector<std::string>& arguments) const {
#ifdef _WIN32
        const fs::path writer = ExecutableFolder() / "settings_writer.exe";
#else
        const fs::path writer = ExecutableFolder() / "settings_writer";
#endif
        std::vector<std::string> all{Utf8FromPath(temp.Path())};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return std::make_unique<ChildProcess>(writer, all);
    }

    testing::TempDir temp;
    SettingsFolder settings = FixedFolder(temp.Path());
};

TEST_F(SettingsCrashTest, AWriterKilledBeforeItsRenameLeavesAtMostOneTemporaryFile) {
    const std::string before = "[Interval]\nHour=01\n";
    temp.Write("Config.ini", before);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const auto writer = StartWriter({"stop", std::to_string(10 + round)});
        ASSERT_TRUE(writer->Started());
        ASSERT_EQ(writer->ReadByte(), 'r') << "the writer ended before its replace";
        ASSERT_TRUE(writer->Kill());

        EXPECT_EQ(testing::ReadAll(temp.Path() / "Config.ini"), before);
        EXPECT_EQ(Others(), std::vector<std::string>{".Config.ini.tmp"});
    }
    // A write that changes nothing clears up as well.
    ASSERT_TRUE(WriteConfigString("Interval", "Hour", "01"));
    EXPECT_EQ(testing::ReadAll(temp.Path() / "Config.ini"), before);
    EXPECT_TRUE(Others().empty());

    ASSERT_TRUE(WriteConfigString("Interval", "Hour", "20"));
    EXPECT_EQ(testing::ReadAll(temp.Path() / "Config.ini"), "[Interval]\nHour=20\n");
    EXPECT_TRUE(Others().empty());
}

TEST_F(SettingsCrashTest, WritersKilledAtAnyMomentNeverTearTheFile) {
    // Enough around the value that a kill often lands inside a write.
    std::string padding;
    for (int n = 0; padding.size() < 256 * 1024; ++n)
        padding += "[Other" + std::to_string(n) + "]\nkey=some value that stays as it is\n";
    temp.Write("Config.ini", padding + "[Interval]\nHour=0\n");

    std::mt19937 random(12);
    std::uniform_int_distribution<int> delay(0, 4000);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const auto writer = StartWriter({"loop"});
        ASSERT_TRUE(writer->Started());
        ASSERT_EQ(writer->ReadByte(), 'w') << "the writer ended before it began";
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_TRUE(writer->Kill());

        const std::string content = testing::ReadAll(temp.Path() / "Config.ini");
        ASSERT_EQ(content.substr(0, padding.size()), padding);
        const std::string rest = content.substr(padding.size());
        ASSERT_TRUE(rest.starts_with("[Interval]\nHour=") && rest.ends_with("\n")) << rest;
        const std::string value = ReadConfigString("Interval", "Hour", "");
        ASSERT_FALSE(value.empty());
        EXPECT_EQ(value.find_first_not_of("0123456789"), std::string::npos) << value;
        EXPECT_LE(Others().size(), 1u);
    }
    ASSERT_TRUE(WriteConfigString("Interval", "Hour", "done"));
    EXPECT_EQ(ReadConfigString("Interval", "Hour", ""), "done");
    EXPECT_TRUE(Others().empty());
}

// Two programs saving at the same moment share the one temporary file: they take turns on
// it, and each reads the file only in its turn, so neither writes into the other's new file,
// every write succeeds and neither loses a value of the other.
TEST_F(SettingsCrashTest, TwoWritersAtOnceTakeTurnsAndLoseNothing) {
    std::string padding;
    for (int n = 0; padding.size() < 64 * 1024; ++n)
        padding += "[Other" + std::to_string(n) + "]\nkey=some value that stays as it is\n";
    temp.Write("Config.ini", padding);

    constexpr int Writes = 200;
    std::vector<std::unique_ptr<ChildProcess>> writers;
    for (const char* key : {"Hour", "Minute"})
        writers.push_back(StartWriter({"turns", key, std::to_string(Writes)}));
    for (const auto& writer : writers) {
        ASSERT_TRUE(writer->Started());
        EXPECT_EQ(writer->Wait(), 0) << "a write failed";
    }
    const std::string content = testing::ReadAll(temp.Path() / "Config.ini");
    ASSERT_EQ(content.substr(0, padding.size()), padding);
    const std::string rest = content.substr(padding.size());
    // Whichever wrote first made the section; the other's key follows it.
    const std::string last = std::to_string(Writes);
    EXPECT_TRUE(rest == "[Interval]\nHour=" + last + "\nMinute=" + last + "\n" ||
                rest == "[Interval]\nMinute=" + last + "\nHour=" + last + "\n")
        << rest;
    EXPECT_TRUE(Others().empty());
}

} // namespace
} // namespace tesselmo
