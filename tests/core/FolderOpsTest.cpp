#include "folders/FolderOps.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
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

    // Undo of "a" then "" removes a and leaves the target, although it is empty by then.
    MakeDir("t");
    const std::string prefix = FolderPrefix((dir / "t").string());
    const std::vector<std::string_view> lines = {"a", ""};
    ExpectOutcome(CreateFolders(prefix, lines), 0, 2);
    ExpectOutcome(RemoveFolders(prefix, lines), 0, 2);
    EXPECT_FALSE(Exists("t/a"));
    EXPECT_TRUE(IsDir("t"));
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
    MakeDir("b");
    MakeDir("full/inside");
    // "b/." names b through a name rmdir(2) refuses: a folder there and not removed.
    const FolderOutcome outcome = Remove({"a", tooLong, withNul, "full", "missing", "b/."});
    ExpectOutcome(outcome, 1, 6);
    EXPECT_EQ(outcome.kept, 1u);
    EXPECT_FALSE(Exists("a"));
    EXPECT_TRUE(IsDir("b"));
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

TEST(FailureCount, ShowsFailedOrKeptOverTotal) {
    EXPECT_EQ(FailureCount({3, 100}), "3/100");
    EXPECT_EQ(FailureCount({0, 0}), "0/0");
    EXPECT_EQ(KeptCount({3, 100, 7}), "7/100");
}

TEST(PlaceOfLine, FollowsDotsAndDoubleDotsByNameAlone) {
    struct Case {
        std::string_view line;
        LinePlace place;
    };
    const Case cases[] = {
        {"", LinePlace::Target},
        {".", LinePlace::Target},
        {"./", LinePlace::Target},
        {"a/..", LinePlace::Target},
        {"a/../", LinePlace::Target},
        {"./a/./..//.", LinePlace::Target},
        {"a", LinePlace::Inside},
        {"a/b/", LinePlace::Inside},
        {"a/../b", LinePlace::Inside},
        {"...", LinePlace::Inside},
        {".. ", LinePlace::Inside}, // a blank makes it a name of its own
        {"..a", LinePlace::Inside},
        {"a/b/../../c", LinePlace::Inside},
        {"/a", LinePlace::Inside}, // joined to the target's own separator, it stays below it
        {"..", LinePlace::Outside},
        {"../", LinePlace::Outside},
        {"../x", LinePlace::Outside},
        {"a/../../x", LinePlace::Outside},
        {"../outside/x", LinePlace::Outside},
        {"./../x", LinePlace::Outside},
        {"a/b/../../../t/a", LinePlace::Outside}, // back in, but only after leaving
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceOfLine(c.line), c.place) << '"' << c.line << '"';
}

// The target is a folder t in the temporary folder, with neighbours beside it.
class OutsideTheTargetTest : public FolderOpsTest {
protected:
    void SetUp() override { MakeDir("t"); }
    std::string Target() const { return FolderPrefix((dir / "t").string()); }
};

TEST_F(OutsideTheTargetTest, LinesThatClimbOutAreRefusedAndCounted) {
    MakeDir("outside/x");
    const std::vector<std::string_view> climbing = {"..", "../new", "a/../../new2", "../outside/x",
                                                    "../outside/y"};
    ExpectOutcome(CreateFolders(Target(), climbing), climbing.size(), climbing.size());
    for (std::string_view name : {"new", "new2", "outside/y", "t/a"})
        EXPECT_FALSE(Exists(name)) << name;

    ExpectOutcome(RemoveFolders(Target(), climbing), climbing.size(), climbing.size());
    EXPECT_TRUE(IsDir("outside/x")) << "an empty folder outside the target stays";
    EXPECT_TRUE(IsDir("t"));

    // A ".." that stays inside is followed.
    const std::vector<std::string_view> inside = {"a/../b"};
    ExpectOutcome(CreateFolders(Target(), inside), 0, 1);
    EXPECT_TRUE(IsDir("t/b"));
    ExpectOutcome(RemoveFolders(Target(), inside), 0, 1);
    EXPECT_FALSE(Exists("t/b"));
}

TEST_F(OutsideTheTargetTest, UndoNeverRemovesTheTargetItself) {
    // "one" goes first, so the target is empty when the lines that name it come.
    const std::vector<std::string_view> lines = {"one", "", ".", "./", "one/..", "one/../"};
    ExpectOutcome(CreateFolders(Target(), lines), 0, lines.size());
    EXPECT_TRUE(IsDir("t/one"));
    ExpectOutcome(RemoveFolders(Target(), lines), 0, lines.size());
    EXPECT_FALSE(Exists("t/one"));
    EXPECT_TRUE(IsDir("t"));
    ExpectOutcome(RemoveFolders(Target(), lines), 0, lines.size());
    EXPECT_TRUE(IsDir("t"));

#ifndef _WIN32
    // A link inside the target to somewhere else is followed as well.
    MakeDir("elsewhere/made");
    fs::create_directory_symlink(dir / "elsewhere", dir / "t/link");
    const std::vector<std::string_view> throughLink = {"link/made", "link/new"};
    ExpectOutcome(CreateFolders(Target(), throughLink), 0, 2);
    EXPECT_TRUE(IsDir("elsewhere/new"));
    ExpectOutcome(RemoveFolders(Target(), throughLink), 0, 2);
    EXPECT_FALSE(Exists("elsewhere/made"));
    EXPECT_FALSE(Exists("elsewhere/new"));
#endif
}

TEST_F(FolderOpsTest, UndoCountsTheFoldersItKeptBecauseTheyHoldSomething) {
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i)
        names.push_back("f" + std::to_string(i));
    const std::vector<std::string_view> lines(names.begin(), names.end());
    ExpectOutcome(Create(lines), 0, 12);
    for (int i : {2, 3, 5, 7, 11})
        dir.Write("f" + std::to_string(i) + "/kept.txt", "data");

    FolderOutcome outcome = Remove(lines);
    ExpectOutcome(outcome, 0, 12);
    EXPECT_EQ(outcome.kept, 5u);
    EXPECT_EQ(ReadAll(dir / "f7/kept.txt"), "data");
    EXPECT_FALSE(Exists("f1"));

    // A second Undo keeps the same five; a folder that holds only an empty folder is kept too.
    MakeDir("f1/inner");
    outcome = Remove(lines);
    ExpectOutcome(outcome, 0, 12);
    EXPECT_EQ(outcome.kept, 6u);
    EXPECT_EQ(CreateFolders(Prefix(), lines).kept, 0u) << "Create keeps nothing";
}

} // namespace
} // namespace tesselmo
