#include "folders/FolderOps.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tesselmo {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::TempDir;

struct SplitCase {
    std::string text;
    std::vector<std::string_view> lines;
};

TEST(SplitListLines, BreaksAtEveryLineEndAndDropsOnlyTheEmptyLastPiece) {
    const std::vector<SplitCase> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r", {"a"}},
        {"a\r\n", {"a"}},
        {"\n", {""}},
        {"\r\n", {""}},
        {"\n\r", {"", ""}}, // LF then CR are two line ends, not one
        {"\r\r\n", {"", ""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {" a \n\t\n  ", {" a ", "\t", "  "}},
        {"x\xC2\xA0y\n2013/Jan", {"x\xC2\xA0y", "2013/Jan"}},
    };
    for (const SplitCase& c : cases) {
        const std::vector<std::string_view> lines = SplitListLines(c.text);
        EXPECT_EQ(lines, c.lines) << '"' << c.text << '"';
    }
}

TEST(FolderPrefix, AppendsOneSeparatorWhateverTheFolderEndsWith) {
    EXPECT_EQ(FolderPrefix("/home/user"), "/home/user/");
    EXPECT_EQ(FolderPrefix("/"), "//");
    EXPECT_EQ(FolderPrefix("/home/user/"), "/home/user//");
}

// A temporary folder as the target, with helpers that speak in lines.
class FolderOpsTest : public ::testing::Test {
protected:
    std::string Prefix() const { return FolderPrefix(dir.Path().string()); }

    FolderOutcome Create(const std::vector<std::string_view>& lines) {
        return CreateFolders(Prefix(), lines);
    }
    FolderOutcome Remove(const std::vector<std::string_view>& lines) {
        return RemoveFolders(Prefix(), lines);
    }

    bool IsDir(std::string_view name) const {
        std::error_code ec;
        return fs::is_directory(fs::symlink_status(dir / name, ec));
    }
    bool Exists(std::string_view name) const {
        std::error_code ec;
        return fs::exists(fs::symlink_status(dir / name, ec));
    }
    void MakeDir(std::string_view name) const { fs::create_directories(dir / name); }

    TempDir dir;
};

void ExpectOutcome(const FolderOutcome& outcome, std::size_t failed, std::size_t total) {
    EXPECT_EQ(outcome.failed, failed);
    EXPECT_EQ(outcome.total, total);
}

TEST_F(FolderOpsTest, CreateMakesOneFolderPerLineWithItsMissingParents) {
    ExpectOutcome(Create({"a", "b", " b ", "2013/Jan", "x/y/z", "p//q/"}), 0, 6);
    for (std::string_view name : {"a", "b", " b ", "2013", "2013/Jan", "x", "x/y", "x/y/z", "p", "p/q"})
        EXPECT_TRUE(IsDir(name)) << name;
    EXPECT_FALSE(Exists("b "));
    EXPECT_FALSE(Exists(" b"));
}

TEST_F(FolderOpsTest, CreateMakesAMissingTargetFolder) {
    const std::string prefix = FolderPrefix((dir / "gone/deeper").string());
    const std::vector<std::string_view> lines = {"a"};
    ExpectOutcome(CreateFolders(prefix, lines), 0, 1);
    EXPECT_TRUE(IsDir("gone/deeper/a"));
}

TEST_F(FolderOpsTest, CreateLeavesAnExistingFolderWithItsContents) {
    MakeDir("a/inner");
    dir.Write("a/note.txt", "keep me");
    ExpectOutcome(Create({"a", "a/inner"}), 0, 2);
    EXPECT_EQ(ReadAll(dir / "a/note.txt"), "keep me");
    EXPECT_TRUE(IsDir("a/inner"));
}

TEST_F(FolderOpsTest, ABlankLineNamesTheTargetItself) {
    dir.Write("file.txt", "x");
    ExpectOutcome(Create({""}), 0, 1);
    EXPECT_EQ(ReadAll(dir / "file.txt"), "x");

    // Undo of "a" then "" removes a, then the target once it is empty.
    MakeDir("t");
    const std::string prefix = FolderPrefix((dir / "t").string());
    const std::vector<std::string_view> lines = {"a", ""};
    ExpectOutcome(CreateFolders(prefix, lines), 0, 2);
    ExpectOutcome(RemoveFolders(prefix, lines), 0, 2);
    EXPECT_FALSE(Exists("t"));
}

TEST_F(FolderOpsTest, ADoubledSeparatorInThePrefixIsUsedAsItIs) {
    // What a target folder ending in its separator (the root) gives.
    const std::string prefix = FolderPrefix(dir.Path().string() + "/");
    ASSERT_EQ(prefix.substr(prefix.size() - 2), "//");
    const std::vector<std::string_view> lines = {"a"};
    ExpectOutcome(CreateFolders(prefix, lines), 0, 1);
    EXPECT_TRUE(IsDir("a"));
    ExpectOutcome(RemoveFolders(prefix, lines), 0, 1);
    EXPECT_FALSE(Exists("a"));
}

TEST_F(FolderOpsTest, UndoRemovesOnlyTheLastFolderOfEachPath) {
    ExpectOutcome(Create({"a/b/c"}), 0, 1);
    ExpectOutcome(Remove({"a/b/c"}), 0, 1);
    EXPECT_FALSE(Exists("a/b/c"));
    EXPECT_TRUE(IsDir("a/b"));
    EXPECT_TRUE(IsDir("a"));
}

TEST_F(FolderOpsTest, UndoLeavesAFolderThatStillHoldsALaterLine) {
    const std::vector<std::string_view> lines = {"a", "a/b"};
    ExpectOutcome(Create(lines), 0, 2);
    ExpectOutcome(Remove(lines), 0, 2);
    EXPECT_TRUE(IsDir("a"));
    EXPECT_FALSE(Exists("a/b"));
    ExpectOutcome(Remove(lines), 0, 2);
    EXPECT_FALSE(Exists("a"));
}

TEST_F(FolderOpsTest, UndoRemovesEmptyFoldersItDidNotMakeAndSkipsMissingOnes) {
    MakeDir("before");
    ExpectOutcome(Remove({"before", "never-made", "no/such/path"}), 0, 3);
    EXPECT_FALSE(Exists("before"));
}

// Whatever a line names, Undo removes nothing but an empty directory: not a file, not a
// symbolic link (to a folder, to a file, or dangling), not a folder holding anything, and
// not the folder a link points to.
TEST_F(FolderOpsTest, UndoNeverTouchesFilesLinksOrFoldersWithContents) {
    dir.Write("file", "file bytes");
    MakeDir("full/sub");
    dir.Write("full/data.txt", "data bytes");
    MakeDir("linked");
    fs::create_directory_symlink(dir / "linked", dir / "dirlink");
    fs::create_symlink(dir / "file", dir / "filelink");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    fs::create_directory_symlink(dir / "full", dir / "fulllink");

    const std::vector<std::string_view> lines = {"file",     "file/",    "full",     "full/",     "dirlink",
                                                 "dirlink/", "filelink", "dangling", "fulllink/", "fulllink"};
    ExpectOutcome(Remove(lines), 0, lines.size());
    ExpectOutcome(Remove(lines), 0, lines.size());

    EXPECT_EQ(ReadAll(dir / "file"), "file bytes");
    EXPECT_EQ(ReadAll(dir / "full/data.txt"), "data bytes");
    EXPECT_TRUE(IsDir("full/sub"));
    EXPECT_TRUE(IsDir("linked"));
    for (std::string_view link : {"dirlink", "filelink", "dangling", "fulllink"})
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / link))) << link;
}

TEST_F(FolderOpsTest, RemoveFolderTellsWhatItFound) {
    MakeDir("empty");
    MakeDir("full/sub");
    dir.Write("file", "x");
    fs::create_directory_symlink(dir / "full", dir / "link");
    const std::string p = Prefix();
    EXPECT_EQ(RemoveFolder(p + "empty"), RemoveStatus::Removed);
    EXPECT_EQ(RemoveFolder(p + "empty"), RemoveStatus::NotThere);
    EXPECT_EQ(RemoveFolder(p + "full"), RemoveStatus::NotEmpty);
    EXPECT_EQ(RemoveFolder(p + "file"), RemoveStatus::NotThere);
    EXPECT_EQ(RemoveFolder(p + "file/x"), RemoveStatus::NotThere);
    EXPECT_EQ(RemoveFolder(p + "link"), RemoveStatus::NotThere);
    // Names no folder can have are not there either.
    EXPECT_EQ(RemoveFolder(p + std::string(256, 'n')), RemoveStatus::NotThere);
    EXPECT_EQ(RemoveFolder(p + std::string("a\0b", 3)), RemoveStatus::NotThere);
}

TEST_F(FolderOpsTest, CreateCountsLinesWithoutAFolderAfterwards) {
    dir.Write("file", "file bytes");
    MakeDir("linked");
    fs::create_directory_symlink(dir / "linked", dir / "dirlink");
    const std::string longest(255, 'n');
    const std::string tooLong(256, 'n');
    const std::string withNul("nul\0part", 8);
    const std::vector<std::string_view> lines = {"ok",    "file",  "file/sub", longest,
                                                 tooLong, withNul, "dirlink"};

    ExpectOutcome(Create(lines), 4, lines.size());
    EXPECT_EQ(ReadAll(dir / "file"), "file bytes");
    EXPECT_TRUE(IsDir("ok"));
    EXPECT_TRUE(IsDir(longest));
    // The text before the NUL must not be taken for the whole name.
    EXPECT_FALSE(Exists("nul"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "dirlink")));
}

TEST_F(FolderOpsTest, UndoCountsOnlyFoldersLeftBehindByAnError) {
    const std::string tooLong(256, 'n');
    const std::string withNul("a\0b", 3);
    MakeDir("a");
    MakeDir("full/inside");
    // "." names the target through a name rmdir(2) refuses: a folder there and not removed.
    ExpectOutcome(Remove({"a", tooLong, withNul, "full", "missing", "."}), 1, 6);
    EXPECT_FALSE(Exists("a"));
    EXPECT_TRUE(IsDir("full/inside"));
}

TEST_F(FolderOpsTest, WithoutWritePermissionCreateAndUndoCountFailures) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which may write into any folder; no permission error can be made";
    MakeDir("locked/inside");
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const std::string prefix = FolderPrefix((dir / "locked").string());
    const std::vector<std::string_view> lines = {"new", "inside"};
    ExpectOutcome(CreateFolders(prefix, lines), 1, 2);
    ExpectOutcome(RemoveFolders(prefix, lines), 1, 2);
    EXPECT_TRUE(IsDir("locked/inside"));
    EXPECT_FALSE(Exists("locked/new"));
}

TEST_F(FolderOpsTest, ListedFoldersComeFromTheLinesOfTheText) {
    ExpectOutcome(CreateListedFolders(Prefix(), "a\r\nb\rc\n\n"), 0, 4);
    for (std::string_view name : {"a", "b", "c"})
        EXPECT_TRUE(IsDir(name)) << name;
    ExpectOutcome(RemoveListedFolders(Prefix(), "a\r\nb\rc\n"), 0, 3);
    for (std::string_view name : {"a", "b", "c"})
        EXPECT_FALSE(Exists(name)) << name;
    ExpectOutcome(CreateListedFolders(Prefix(), ""), 0, 0);
}

TEST(FailureCount, ShowsFailedOverTotal) {
    EXPECT_EQ(FailureCount({3, 100}), "3/100");
    EXPECT_EQ(FailureCount({0, 0}), "0/0");
}

TEST(ProgressCount, GroupsTheDigitsOfBothFigures) {
    struct Case {
        std::size_t done, total;
        std::string_view separator;
        std::string_view text;
    };
    const std::vector<Case> cases = {
        {0, 0, ",", "0/0"},
        {999, 1000, ",", "999/1,000"},
        {12345, 100000, ",", "12,345/100,000"},
        {1000000, 1000000, ".", "1.000.000/1.000.000"},
        {123456, 1234567, "\xE2\x80\xAF",
         "123\xE2\x80\xAF"
         "456/1\xE2\x80\xAF"
         "234\xE2\x80\xAF"
         "567"},
        {1234, 5678, "", "1234/5678"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressCount(c.done, c.total, c.separator), c.text) << c.done << "/" << c.total;
}

// Lines named by their number, so that "the first n lines" can be checked on disk.
class FolderRunTest : public FolderOpsTest {
protected:
    void SetUp() override {
        for (int i = 0; i < 400; ++i)
            names.push_back("line" + std::to_string(i));
        lines.assign(names.begin(), names.end());
    }
    // True when exactly the first n lines have a folder.
    bool FirstLinesMade(std::size_t n) const {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (IsDir(names[i]) != (i < n))
                return false;
        }
        return true;
    }

    std::vector<std::string> names;
    std::vector<std::string_view> lines;
};

TEST_F(FolderRunTest, ProgressCountsEveryLineAndAStopEndsTheRunAfterTheLineInHand) {
    std::vector<std::size_t> seen;
    std::stop_source stop;
    const FolderOutcome created = CreateFolders(
        Prefix(), lines,
        [&](std::size_t done) {
            seen.push_back(done);
            if (done == 7)
                stop.request_stop();
        },
        stop.get_token());
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(created.done, 7u);
    EXPECT_EQ(created.total, lines.size());
    EXPECT_EQ(created.failed, 0u);
    EXPECT_TRUE(created.Stopped());
    EXPECT_TRUE(FirstLinesMade(7));

    // Undo stopped after three lines removes exactly those.
    std::stop_source undoStop;
    const FolderOutcome removed = RemoveFolders(
        Prefix(), lines,
        [&](std::size_t done) {
            if (done == 3)
                undoStop.request_stop();
        },
        undoStop.get_token());
    EXPECT_EQ(removed.done, 3u);
    EXPECT_TRUE(removed.Stopped());
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(IsDir(names[i]), i >= 3) << names[i];
}

TEST_F(FolderRunTest, AStopBeforeTheStartTouchesNothingAndARunToTheEndIsNotStopped) {
    std::stop_source stop;
    stop.request_stop();
    const FolderOutcome none = CreateFolders(Prefix(), lines, {}, stop.get_token());
    EXPECT_EQ(none.done, 0u);
    EXPECT_TRUE(none.Stopped());
    EXPECT_TRUE(FirstLinesMade(0));

    const FolderOutcome all = CreateFolders(Prefix(), lines);
    EXPECT_EQ(all.done, lines.size());
    EXPECT_FALSE(all.Stopped());
    EXPECT_TRUE(FirstLinesMade(lines.size()));
    EXPECT_FALSE(RemoveFolders(Prefix(), lines).Stopped());
    EXPECT_TRUE(FirstLinesMade(0));
    // An empty list is a whole run, not a stopped one.
    EXPECT_FALSE(CreateFolders(Prefix(), {}).Stopped());
}

// As the window runs it: the operation on a thread of its own, watched and stopped from
// another. Whenever the stop lands, the lines done are the first ones, each in full.
TEST_F(FolderRunTest, ARunOnAnotherThreadStopsCleanlyWhenAsked) {
    for (bool remove : {false, true}) {
        if (remove) {
            ASSERT_FALSE(CreateFolders(Prefix(), lines).Stopped());
        }
        std::atomic<std::size_t> progress{0};
        FolderOutcome outcome;
        std::jthread worker([&](std::stop_token stop) {
            const FolderProgress report = [&](std::size_t done) { progress.store(done); };
            outcome = remove ? RemoveFolders(Prefix(), lines, report, stop)
                             : CreateFolders(Prefix(), lines, report, stop);
        });
        while (progress.load() < 5)
            std::this_thread::yield();
        worker.request_stop();
        worker.join();
        EXPECT_GE(outcome.done, 5u);
        EXPECT_EQ(progress.load(), outcome.done);
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(IsDir(names[i]), remove ? i >= outcome.done : i < outcome.done) << names[i];
        RemoveFolders(Prefix(), lines);
    }
}

} // namespace
} // namespace tesselmo
