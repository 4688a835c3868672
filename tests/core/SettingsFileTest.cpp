// The settings file on real folders: each test has a fresh temporary settings folder.

#include "settings/SettingsFile.h"
#include "naming/IntConversion.h"
#include "platform/AtomicFile.h"
#include "settings/SettingsRules.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#endif

namespace tesselmo {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.Path().empty());
        folder = temp.Path();
        settings = FixedFolder(folder);
    }

    // The settings file of this test's folder.
    std::string ReadConfigString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
        return tesselmo::ReadConfigString(settings, section, key, defaultValue);
    }
    bool WriteConfigString(std::string_view section, std::string_view key, std::string_view value) const {
        return tesselmo::WriteConfigString(settings, section, key, value);
    }

    fs::path Config() const { return folder / "Config.ini"; }

    void Put(const std::string& bytes) const { temp.Write("Config.ini", bytes); }

    std::string Get() const { return testing::ReadAll(Config()); }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    testing::TempDir temp;
    fs::path folder;
    SettingsFolder settings;
};

// Plain ASCII and Latin-1 text as UTF-16 with a BOM, built independently of the code under test.
std::string Utf16(const std::string& latin1, bool littleEndian) {
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : latin1) {
        const char units[2] = {c, '\0'};
        out += littleEndian ? units[0] : units[1];
        out += littleEndian ? units[1] : units[0];
    }
    return out;
}

TEST_F(SettingsFileTest, ReadingAMissingFileGivesTheDefaultAndCreatesNothing) {
    EXPECT_EQ(ReadConfigString("Interval", "Minute", "10"), "10");
    EXPECT_FALSE(fs::exists(Config()));
    EXPECT_TRUE(Entries().empty());
}

TEST_F(SettingsFileTest, FirstWriteCreatesAPlainUtf8File) {
    ASSERT_TRUE(WriteConfigString("Task3", "FileType", ""));
    EXPECT_EQ(Get(), testing::NewFileText("[Task3]\nFileType=\n"));
    // Present but empty is not missing: the default does not apply.
    EXPECT_EQ(ReadConfigString("Task3", "FileType", "00"), "");
    EXPECT_EQ(ReadConfigString("Task3", "From", "00"), "00");
    EXPECT_EQ(ReadConfigString("Task4", "FileType", "00"), "00");
}

struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    std::string value;
    std::string after;
};

// A failing case is named, not dumped byte by byte.
void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsWriteTest : public SettingsFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(SettingsWriteTest, ChangesOnlyWhatItMust) {
    const WriteCase& c = GetParam();
    Put(c.before);
    ASSERT_TRUE(WriteConfigString(c.section, c.key, c.value));
    EXPECT_EQ(Get(), c.after);
    EXPECT_EQ(ReadConfigString(c.section, c.key, "<default>"), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsWriteTest,
    ::testing::Values(
        WriteCase{"ReplacesInPlaceKeepingEverythingElse",
                  "; notes of the user\r\n[Other]\r\nfoo = bar ; not a comment\r\n\r\n[Interval]\r\n  Hour = "
                  "10 \r\n"
                  "Minute=10\r\nunknown=\xE2\x82\xAC\r\n",
                  "Interval", "Hour", "05",
                  "; notes of the user\r\n[Other]\r\nfoo = bar ; not a comment\r\n\r\n[Interval]\r\n  Hour = "
                  "05 \r\n"
                  "Minute=10\r\nunknown=\xE2\x82\xAC\r\n"},
        WriteCase{"NamesCompareWithoutCase", "[interval]\nhour=1\n", "Interval", "Hour", "2",
                  "[interval]\nhour=2\n"},
        WriteCase{"EmptyValueKeepsTheKey", "[Task3]\nFileType=*.MP4\nFrom=a\n", "Task3", "FileType", "",
                  "[Task3]\nFileType=\nFrom=a\n"},
        WriteCase{"OnlyTheFirstOfTwoEqualKeys", "[A]\nk=1\nk=2\n", "A", "k", "3", "[A]\nk=3\nk=2\n"},
        WriteCase{"NewKeyAfterTheSectionsLastKey",
                  "[Task1]\nFileType=a\n\n; end of tasks\n[Task2]\nFileType=b\n", "Task1", "From", "x",
                  "[Task1]\nFileType=a\nFrom=x\n\n; end of tasks\n[Task2]\nFileType=b\n"},
        WriteCase{"NewKeyInASectionWithoutKeys", "[Task1]\n\n[Other]\n", "Task1", "From", "x",
                  "[Task1]\nFrom=x\n\n[Other]\n"},
        WriteCase{"NewKeyAtAnEndWithoutLineBreak", "[Task1]\nFileType=a", "Task1", "From", "x",
                  "[Task1]\nFileType=a\nFrom=x"},
        WriteCase{"NewSectionAtTheEndInTheFilesLineBreaks", "[Other]\r\nk=v\r\n", "Task2", "To", "y",
                  "[Other]\r\nk=v\r\n[Task2]\r\nTo=y\r\n"},
        WriteCase{"NewSectionAfterALastLineWithoutBreak", "[Other]\nk=v", "Task2", "To", "y",
                  "[Other]\nk=v\n[Task2]\nTo=y\n"},
        WriteCase{"OldMacLineBreaks", "[A]\rk=v\r", "A", "j", "w", "[A]\rk=v\rj=w\r"},
        WriteCase{"BlanksAtTheEndsSurviveInQuotes", "", "Task1", "From", "   ",
                  testing::NewFileText("[Task1]\nFrom=\"   \"\n")},
        WriteCase{"QuotedValueSurvives", "[Task1]\nFrom=a\n", "Task1", "From", "\"x\"",
                  "[Task1]\nFrom=\"\"x\"\"\n"},
        WriteCase{"UnicodeValueInUtf8", "[Task1]\nFrom=a\n", "Task1", "From",
                  "/home/\xE5\xBD\xB1\xE7\x89\x87", "[Task1]\nFrom=/home/\xE5\xBD\xB1\xE7\x89\x87\n"},
        WriteCase{"Utf8BomKept", "\xEF\xBB\xBF[A]\r\nk=1\r\n", "A", "k", "\xC3\xBC",
                  "\xEF\xBB\xBF[A]\r\nk=\xC3\xBC\r\n"},
        WriteCase{"Windows1252Kept", "; caf\xE9\r\n[A]\r\nk=1\r\n", "A", "k", "\xC3\xA9",
                  "; caf\xE9\r\n[A]\r\nk=\xE9\r\n"},
        WriteCase{"Utf16LittleEndianKept", Utf16("; \xFC\r\n[A]\r\nk=1\r\n", true), "A", "k", "\xC3\xBC",
                  Utf16("; \xFC\r\n[A]\r\nk=\xFC\r\n", true)},
        WriteCase{"Utf16BigEndianNewSection", Utf16("[A]\r\nk=1\r\n", false), "B", "j", "2",
                  Utf16("[A]\r\nk=1\r\n[B]\r\nj=2\r\n", false)}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, AValueIsReadUpTo2047Characters) {
    const std::string value(3000, 'x');
    Put("[A]\nk=" + value + "\n");
    EXPECT_EQ(ReadConfigString("A", "k", ""), value.substr(0, 2047));
}

TEST_F(SettingsFileTest, TheProgramsFolderIsTheCurrentDirectoryOfEachCall) {
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    const bool firstWrite = tesselmo::WriteConfigString(CurrentDirectory, "A", "k", "here");
    fs::create_directory(folder / "sub");
    fs::current_path(folder / "sub");
    const std::string inSub = tesselmo::ReadConfigString(CurrentDirectory, "A", "k", "none");
    const bool secondWrite = tesselmo::WriteConfigString(CurrentDirectory, "A", "k", "there");
    fs::current_path(folder);
    const std::string back = tesselmo::ReadConfigString(CurrentDirectory, "A", "k", "none");
    fs::current_path(previous);

    EXPECT_TRUE(firstWrite);
    EXPECT_EQ(inSub, "none");
    EXPECT_TRUE(secondWrite);
    EXPECT_EQ(back, "here");
    EXPECT_EQ(testing::ReadAll(folder / "sub" / "Config.ini"), testing::NewFileText("[A]\nk=there\n"));
}

TEST(SettingsFolderTest, NoFolderMeansNoFileAndEveryWriteFails) {
    const SettingsFolder nowhere = [] { return std::optional<fs::path>(); };
    EXPECT_EQ(ReadConfigString(nowhere, "Interval", "Minute", "10"), "");
    EXPECT_FALSE(WriteConfigString(nowhere, "Interval", "Minute", "10"));
    EXPECT_FALSE(WriteConfigString(SettingsFolder(), "Interval", "Minute", "10"));
}

// Names are matched as the profile service matches them: trimmed, and a header running to
// its last "]".
TEST_F(SettingsFileTest, NamesAreWrittenAsTheyAreLookedUp) {
    Put("[Task1]\nFileType=a\n");
    ASSERT_TRUE(WriteConfigString("  Task1\t", " FileType ", "b"));
    ASSERT_TRUE(WriteConfigString("A]B", "k", "x"));
    ASSERT_TRUE(WriteConfigString("A]B", ";k", "y"));
    EXPECT_EQ(Get(), "[Task1]\nFileType=b\n[A]B]\nk=x\n;k=y\n");
    EXPECT_EQ(ReadConfigString("Task1", "FileType", "d"), "b");
    EXPECT_EQ(ReadConfigString(" A]B ", " k", "d"), "x");
    EXPECT_EQ(ReadConfigString("A]B", ";k", "d"), "y");
    EXPECT_EQ(ReadConfigString("A", "k", "d"), "d");
}

// What comes back when the key is missing is the default as the service gives it.
TEST_F(SettingsFileTest, TheDefaultComesBackAsTheServiceGivesIt) {
    EXPECT_EQ(ReadConfigString("Interval", "Hour", "00  "), "00");
    EXPECT_EQ(ReadConfigString("Interval", "Hour", "  00"), "  00");
    EXPECT_EQ(ReadConfigString("Interval", "Hour", "   "), " ");
    EXPECT_EQ(ReadConfigString("Interval", "Hour", std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(ReadConfigString("Interval", "Hour", std::string(3000, 'd')), std::string(2047, 'd'));
    Put("[Other]\n");
    EXPECT_EQ(ReadConfigString("Interval", "Hour", "10 "), "10");
}

// Writes that must fail: the result is false, the file keeps every byte and nothing is
// left behind beside it.
TEST_F(SettingsFileTest, ALineBreakInAValueOrNameIsRefused) {
    const std::string before = "[Task1]\nFileType=a\n";
    Put(before);
    EXPECT_FALSE(WriteConfigString("Task1", "From", "x\nFileType="));
    EXPECT_FALSE(WriteConfigString("Task1", "From", "x\r[Interval]"));
    EXPECT_FALSE(WriteConfigString("Task1\n[B]", "From", "x"));
    EXPECT_FALSE(WriteConfigString("Task1", "From\nTo", "x"));
    EXPECT_FALSE(WriteConfigString("A", "k=j", "x"));
    // A NUL would end the value for every reader; a key starting with "[" reads as a header.
    EXPECT_FALSE(WriteConfigString("Task1", "From", std::string("x\0y", 3)));
    EXPECT_FALSE(WriteConfigString("Task1", "[From", "x"));
    EXPECT_FALSE(WriteConfigString("Task1", "  ", "x"));
    EXPECT_EQ(Get(), before);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Config.ini"});
}

TEST_F(SettingsFileTest, AFolderNamedLikeTheFileCannotBeWrittenOrRead) {
    fs::create_directory(Config());
    EXPECT_FALSE(WriteConfigString("Interval", "Hour", "01"));
    EXPECT_TRUE(fs::is_directory(Config()));
    EXPECT_TRUE(fs::is_empty(Config()));
    // The file is there but cannot be read: the empty text, not the default.
    EXPECT_EQ(ReadConfigString("Interval", "Minute", "10"), "");
    EXPECT_EQ(Entries(), std::vector<std::string>{"Config.ini"});
}

TEST_F(SettingsFileTest, AFileAboveTheLimitIsNeitherReadNorWritten) {
    const std::string entry = "[A]\nk=read\n";
    std::string atLimit(MaxSettingsFileBytes - entry.size() - 1, ';');
    atLimit += "\n" + entry;
    ASSERT_EQ(atLimit.size(), MaxSettingsFileBytes);
    Put(atLimit);
    EXPECT_EQ(ReadConfigString("A", "k", "d"), "read");
    EXPECT_TRUE(WriteConfigString("A", "k", "x"));
    EXPECT_EQ(ReadConfigString("A", "k", "d"), "x");

#ifdef _WIN32
    const std::uintmax_t vast = MaxSettingsFileBytes * 4;
#else
    // Far larger than the memory of the machine, without taking any room on its disk.
    const std::uintmax_t vast = std::uintmax_t{1} << 40;
#endif
    for (const std::uintmax_t size : {std::uintmax_t{MaxSettingsFileBytes + 1}, vast}) {
        SCOPED_TRACE(size);
        Put(entry);
        fs::resize_file(Config(), size);
        // There but not to be read: the empty text, as for any file that cannot be read.
        EXPECT_EQ(ReadConfigString("A", "k", "d"), "");
        EXPECT_FALSE(WriteConfigString("A", "k", "y"));
        EXPECT_EQ(fs::file_size(Config()), size);
        EXPECT_EQ(Entries(), std::vector<std::string>{"Config.ini"});
    }
}

TEST_F(SettingsFileTest, ValuesTheFileCannotHoldAreRefused) {
    // Windows-1252 has no Chinese characters; they would turn into question marks.
    const std::string ansi = "; caf\xE9\r\n[A]\r\nk=1\r\n";
    Put(ansi);
    EXPECT_FALSE(WriteConfigString("A", "k", "\xE5\xBD\xB1"));
    EXPECT_EQ(Get(), ansi);
    // A broken UTF-16 file (odd length) would not be rewritten as it is.
    const std::string broken = Utf16("[A]\r\nk=1\r\n", true) + "x";
    Put(broken);
    EXPECT_FALSE(WriteConfigString("A", "k", "2"));
    EXPECT_EQ(Get(), broken);
}

TEST_F(SettingsFileTest, PermissionsOfTheOldFileAreKept) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps no POSIX permissions; AttributesOfTheOldFileAreKept tests its own";
#endif
    Put("[A]\nk=1\n");
    fs::permissions(Config(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(WriteConfigString("A", "k", "2"));
    EXPECT_EQ(fs::status(Config()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Get(), "[A]\nk=2\n");
}

TEST_F(SettingsFileTest, ASymbolicLinkStaysALink) {
#ifdef _WIN32
    GTEST_SKIP() << "links to files need a privilege on Windows that tests do not have";
#endif
    std::ofstream(folder / "real.ini", std::ios::binary) << "[A]\nk=1\n";
    fs::create_symlink("real.ini", Config());
    ASSERT_TRUE(WriteConfigString("A", "k", "2"));
    EXPECT_TRUE(fs::is_symlink(Config()));
    EXPECT_EQ(Get(), "[A]\nk=2\n");
}

#ifndef _WIN32
ino_t Inode(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}
#endif

// Root passes every permission check but this one: a file without any write bit.
TEST_F(SettingsFileTest, AFileWithoutWriteBitsIsRefusedWhoeverRuns) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no write bits; AReadOnlyFileIsRefused tests its read-only attribute";
#else
    const std::string before = "[A]\nk=1\n";
    for (const fs::perms mode :
         {fs::perms::owner_read,
          fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read | fs::perms::owner_exec,
          fs::perms::none}) {
        Put(before);
        fs::permissions(Config(), mode);
        EXPECT_FALSE(WriteConfigString("A", "k", "2")) << static_cast<int>(mode);
        EXPECT_FALSE(WriteConfigString("B", "new", "x")) << static_cast<int>(mode);
        fs::permissions(Config(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(Get(), before);
        EXPECT_EQ(Entries(), std::vector<std::string>{"Config.ini"});
    }
    // One write bit is enough for whoever it lets write.
    Put(before);
    fs::permissions(Config(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(WriteConfigString("A", "k", "2"));
    EXPECT_EQ(Get(), "[A]\nk=2\n");
#endif
}

#ifndef _WIN32
// Runs body in a child process that may not create files in a folder the test process
// owns: as root the child gives up its rights for those of nobody, otherwise the folder's
// own permissions do it. The child's exit status is body's result.
bool RunUnprivileged(const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}
#endif

// Folders that refuse the temporary file or its rename over the file (no new files, a sticky
// folder where the file is another user's), with or without a leftover of another user at the
// temporary name: a file that may be written is rewritten in place all the same, and the
// leftover is removed where the folder lets us, emptied where it is ours to write, and left as
// it is otherwise. A read-only file stays as it is.
TEST_F(SettingsFileTest, AFolderThatRefusesNewFilesOrTheRenameGetsAWritableFileRewrittenInPlace) {
#ifdef _WIN32
    GTEST_SKIP() << "folders that refuse new files or a rename to another user while the file stays writable "
                    "need POSIX permissions and another user";
#else
    // Everyone may pass through the test folder.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const std::string before = "; mine\n[Interval]\nHour=01\nMinute=10\n";
    const std::string after = "; mine\n[Interval]\nHour=2\nMinute=\n";
    struct Case {
        const char* what;
        fs::perms folderMode;
        fs::perms fileMode;
        std::optional<fs::perms> leftoverMode; // root's leftover at the temporary name
        bool anotherUser;                      // the folder and its files are root's, the writer is nobody
        const char* leftoverAfter;             // its content afterwards, or "<none>"
    };
    // No new files for anyone but root, whose rights the writer gives up for nobody's.
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const fs::perms sticky = fs::perms::all | fs::perms::sticky_bit;
    const fs::perms everyone = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
    const fs::perms nobodyWrites = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms rootsOnly = fs::perms::owner_read | fs::perms::owner_write;
    const Case cases[] = {
        {"0555 folder", readOnly, everyone, std::nullopt, false, "<none>"},
        {"0555 folder, a read-only file", readOnly, nobodyWrites, std::nullopt, false, "<none>"},
        {"0555 folder, a leftover it may write", readOnly, everyone, everyone, true, ""},
        {"0555 folder, a leftover it may not open", readOnly, everyone, rootsOnly, true, "old leftover"},
        {"sticky folder", sticky, everyone, std::nullopt, true, "<none>"},
        {"sticky folder, a leftover it may not open", sticky, everyone, rootsOnly, true, "old leftover"},
    };
    bool skipped = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.anotherUser && !testing::RunsAsRoot()) {
            skipped = true;
            continue;
        }
        const fs::path shared = folder / "shared";
        fs::create_directory(shared);
        const fs::path file = shared / "Config.ini";
        const fs::path leftover = ReplacementTempPath(file);
        std::ofstream(file, std::ios::binary) << before;
        fs::permissions(file, c.fileMode);
        if (c.leftoverMode) {
            std::ofstream(leftover, std::ios::binary) << "old leftover";
            fs::permissions(leftover, *c.leftoverMode);
        }
        fs::permissions(shared, c.folderMode);
        const ino_t inode = Inode(file);

        const SettingsFolder sharedSettings = FixedFolder(shared);
        const bool writable = c.fileMode == everyone;
        // A shorter file than before, so what stood at its end must go as well.
        EXPECT_EQ(RunUnprivileged([&] {
                      return tesselmo::WriteConfigString(sharedSettings, "Interval", "Hour", "2") &&
                             tesselmo::WriteConfigString(sharedSettings, "Interval", "Minute", "") &&
                             tesselmo::ReadConfigString(sharedSettings, "Interval", "Hour", "") == "2";
                  }),
                  writable);
        fs::permissions(shared, fs::perms::owner_all);
        EXPECT_EQ(testing::ReadAll(file), writable ? after : before);
        EXPECT_EQ(Inode(file), inode) << "rewritten in place";
        EXPECT_EQ(fs::exists(leftover) ? testing::ReadAll(leftover) : "<none>", c.leftoverAfter);
        // Nothing else is left behind in the folder.
        const auto entries = std::distance(fs::directory_iterator(shared), fs::directory_iterator());
        EXPECT_EQ(entries, fs::exists(leftover) ? 2 : 1);
        fs::remove_all(shared);
    }
    if (skipped)
        GTEST_SKIP() << "the cases with files of another user are made as root, and the writer then drops to "
                        "nobody";
#endif
}

TEST_F(SettingsFileTest, AWritableFolderGetsANewFileRenamedOverTheOld) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file systems give no inode numbers to tell a replaced file from a rewritten one";
#else
    Put("[A]\nk=1\n");
    const ino_t before = Inode(Config());
    ASSERT_TRUE(WriteConfigString("A", "k", "2"));
    EXPECT_NE(Inode(Config()), before) << "replaced, not rewritten";
    EXPECT_EQ(Get(), "[A]\nk=2\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"Config.ini"});
#endif
}

// What a crash leaves (the new content, never renamed), or what someone planted at the
// temporary file's name: the next write goes through all the same, leaves nothing behind,
// and never writes through the name into another file.
TEST_F(SettingsFileTest, ALeftoverTemporaryFileIsTakenOverByTheNextWrite) {
#ifdef _WIN32
    GTEST_SKIP()
        << "planting links at the temporary name needs link rights that tests do not have on Windows";
#else
    const fs::path temp = folder / ".Config.ini.tmp";
    ASSERT_EQ(ReplacementTempPath(Config()), temp);
    const std::string victim = "not the settings file";
    using Plant = std::function<void()>;
    const std::pair<const char*, Plant> leftovers[] = {
        {"half-written content", [&] { std::ofstream(temp, std::ios::binary) << "[A]\nk=ha"; }},
        {"a symbolic link", [&] { fs::create_symlink(folder / "victim", temp); }},
        {"a hard link", [&] { fs::create_hard_link(folder / "victim", temp); }},
        {"a dangling link", [&] { fs::create_symlink(folder / "nowhere", temp); }},
    };
    for (const auto& [what, plant] : leftovers) {
        SCOPED_TRACE(what);
        Put("[A]\nk=1\n");
        std::ofstream(folder / "victim", std::ios::binary) << victim;
        plant();
        ASSERT_TRUE(WriteConfigString("A", "k", "2"));
        EXPECT_EQ(Get(), "[A]\nk=2\n");
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
        EXPECT_EQ(testing::ReadAll(folder / "victim"), victim);
        EXPECT_FALSE(fs::exists(folder / "nowhere"));
        fs::remove(folder / "victim");
    }
#endif
}

TEST_F(SettingsFileTest, NothingIsWrittenWithoutWritePermission) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no permission bits; AReadOnlyFileIsRefused tests its read-only attribute";
#endif
    if (testing::RunsAsRoot())
        GTEST_SKIP() << "root may write regardless of permissions, so no permission error can be made";
    const std::string before = "[A]\nk=1\n";
    Put(before);

    fs::permissions(Config(), fs::perms::owner_read);
    EXPECT_FALSE(WriteConfigString("A", "k", "2")) << "a read-only file";
    EXPECT_EQ(Get(), before);

    fs::permissions(Config(), fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(WriteConfigString("A", "k", "2")) << "a folder without write permission";
    EXPECT_EQ(Get(), before);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Config.ini"});
}

#ifdef _WIN32
DWORD Attributes(const fs::path& file) {
    return GetFileAttributesW(file.c_str());
}
#endif

// The replacement file takes over what Windows keeps beside the bytes: hidden, system,
// archive, not indexed.
TEST_F(SettingsFileTest, AttributesOfTheOldFileAreKept) {
#ifndef _WIN32
    GTEST_SKIP() << "file attributes are a Windows thing; PermissionsOfTheOldFileAreKept tests POSIX";
#else
    Put("[A]\r\nk=1\r\n");
    const DWORD wanted = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesW(Config().c_str(), wanted));
    if ((Attributes(Config()) & wanted) != wanted)
        GTEST_SKIP() << "this file system does not keep the hidden attribute";
    ASSERT_TRUE(WriteConfigString("A", "k", "2"));
    EXPECT_EQ(Attributes(Config()) & (wanted | FILE_ATTRIBUTE_READONLY), wanted);
    EXPECT_EQ(Get(), "[A]\r\nk=2\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"Config.ini"});
#endif
}

TEST_F(SettingsFileTest, AReadOnlyFileIsRefused) {
#ifndef _WIN32
    GTEST_SKIP() << "the read-only attribute is Windows'; NothingIsWrittenWithoutWritePermission tests POSIX";
#else
    const std::string before = "[A]\r\nk=1\r\n";
    Put(before);
    ASSERT_TRUE(SetFileAttributesW(Config().c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(WriteConfigString("A", "k", "2"));
    EXPECT_FALSE(WriteConfigString("B", "new", "x"));
    EXPECT_EQ(Get(), before);
    EXPECT_NE(Attributes(Config()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Config.ini"});
#endif
}

} // namespace
} // namespace tesselmo
