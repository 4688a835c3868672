#include "folders/FolderOps.h"
#include "folders/WindowsNames.h"
#include "support/ProgressWatch.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"
#include "text/Utf8Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tesselmo {
namespace {

namespace fs = std::filesystem;
using testing::IsLink;
using testing::MakeDirectoryLink;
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
#ifdef _WIN32
    EXPECT_EQ(FolderPrefix("C:\\Users\\me"), "C:\\Users\\me\\");
    EXPECT_EQ(FolderPrefix("C:\\"), "C:\\\\");
#else
    EXPECT_EQ(FolderPrefix("/home/user"), "/home/user/");
    EXPECT_EQ(FolderPrefix("/"), "//");
    EXPECT_EQ(FolderPrefix("/home/user/"), "/home/user//");
#endif
}

// A temporary folder as the target, with helpers that speak in lines.
class FolderOpsTest : public ::testing::Test {
protected:
    std::string Prefix() const { return FolderPrefix(Utf8FromPath(dir.Path())); }

    FolderOutcome Create(const std::vector<std::string_view>& lines) {
        return CreateFolders(Prefix(), lines);
    }
    FolderOutcome Remove(const std::vector<std::string_view>& lines) {
        return RemoveFolders(Prefix(), lines);
    }

    bool IsDir(std::string_view name) const {
        std::error_code ec;
        return !IsLink(dir / name) && fs::is_directory(fs::symlink_status(dir / name, ec));
    }
    bool Exists(std::string_view name) const {
        std::error_code ec;
        return fs::exists(fs::symlink_status(dir / name, ec));
    }
    void MakeDir(std::string_view name) const { fs::create_directories(dir / name); }

    TempDir dir;
};

// The names in a folder given as a UTF-8 path of any length. The Windows toolchain's
// directory_iterator cannot open paths beyond MAX_PATH, so there the long form is used.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
#ifdef _WIN32
    std::wstring pattern =
        L"\\\\?\\" +
        fs::absolute(fs::path(std::u8string(folder.begin(), folder.end()))).make_preferred().wstring();
    if (!pattern.ends_with(L'\\'))
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(Utf8FromPath(fs::path(name)));
    } while (FindNextFileW(search, &found));
    FindClose(search);
#else
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(Utf8FromPath(entry.path().filename()));
#endif
    std::sort(names.begin(), names.end());
    return names;
}

void ExpectOutcome(const FolderOutcome& outcome, std::size_t failed, std::size_t total) {
    EXPECT_EQ(outcome.failed, failed);
    EXPECT_EQ(outcome.total, total);
}

TEST_F(FolderOpsTest, CreateMakesOneFolderPerLineWithItsMissingParents) {
    ExpectOutcome(Create({"a", "b", " b", "2013/Jan", "x/y/z", "p//q/"}), 0, 6);
    for (std::string_view name : {"a", "b", " b", "2013", "2013/Jan", "x", "x/y", "x/y/z", "p", "p/q"})
        EXPECT_TRUE(IsDir(name)) << name;
#ifndef _WIN32 // Win32 looks "b " up as "b"
    EXPECT_FALSE(Exists("b "));
#endif
}

TEST_F(FolderOpsTest, BlanksAtTheEndOfALineArePartOfTheName) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows cannot keep a blank at the end of a name; such lines are refused there "
                    "(WindowsFolderNames tests)";
#endif
    ExpectOutcome(Create({" b ", "c."}), 0, 2);
    EXPECT_TRUE(IsDir(" b "));
    EXPECT_TRUE(IsDir("c."));
    EXPECT_FALSE(Exists(" b"));
    EXPECT_FALSE(Exists("c"));
}

// A backslash separates folders on Windows, as the slash does; elsewhere it is a character
// of the name.
TEST_F(FolderOpsTest, BackslashMakesSubFoldersOnWindowsOnly) {
    ExpectOutcome(Create({"2013\\Jan", "2014/Feb"}), 0, 2);
    EXPECT_TRUE(IsDir("2014/Feb"));
#ifdef _WIN32
    EXPECT_TRUE(IsDir("2013/Jan"));
    ExpectOutcome(Remove({"2013\\Jan"}), 0, 1);
    EXPECT_FALSE(Exists("2013/Jan"));
    EXPECT_TRUE(IsDir("2013"));
#else
    EXPECT_TRUE(IsDir("2013\\Jan"));
    EXPECT_FALSE(Exists("2013"));
#endif
}

// Windows names are UTF-16: a line that is not valid UTF-8 has no name there, and must not
// make one with a replacement character in it. POSIX names are bytes and take it as it is.
TEST_F(FolderOpsTest, ALineThatIsNotUtf8) {
    const std::vector<std::string_view> lines = {"bad\xFF", "ok"};
#ifdef _WIN32
    ExpectOutcome(Create(lines), 1, 2);
    EXPECT_EQ(NamesIn(Prefix()), std::vector<std::string>{"ok"});
    ExpectOutcome(Remove(lines), 0, 2);
#else
    ExpectOutcome(Create(lines), 0, 2);
    EXPECT_TRUE(fs::is_directory(dir.Path() / "bad\xFF"));
    ExpectOutcome(Remove(lines), 0, 2);
    EXPECT_FALSE(fs::exists(dir.Path() / "bad\xFF"));
#endif
    EXPECT_FALSE(Exists("ok"));
}

// A path beyond the Windows limit of 260 characters either is made in full or fails and
// is counted: it never makes a folder under a shortened name.
TEST_F(FolderOpsTest, PathsLongerThanTheOldWindowsLimitAreMadeInFullOrCounted) {
    std::string line;
    for (int level = 0; level < 6; ++level)
        line += std::string(60, static_cast<char>('a' + level)) + "/";
    line += "leaf";
    ASSERT_GT(Prefix().size() + line.size(), 300u);
    const std::vector<std::string_view> lines = {line};
    const FolderOutcome made = Create(lines);
    ASSERT_EQ(made.total, 1u);
    // Looked at through NamesIn, which reads paths of any length.
    const std::string parent = line.substr(0, line.size() - 5);
    const std::string grandparent = parent.substr(0, parent.size() - 61);
    if (made.failed == 0) {
        EXPECT_EQ(NamesIn(Prefix() + parent), std::vector<std::string>{"leaf"});
        ExpectOutcome(Remove(lines), 0, 1);
        EXPECT_TRUE(NamesIn(Prefix() + parent).empty());
        EXPECT_EQ(NamesIn(Prefix() + grandparent), std::vector<std::string>{std::string(60, 'f')});
    } else {
        EXPECT_TRUE(NamesIn(Prefix() + parent).empty());
    }
}

// A target that is not there is not made: every line fails, and the outcome says why.
TEST_F(FolderOpsTest, AMissingTargetIsNeverMade) {
    dir.Write("file", "x");
    for (const char* missing : {"gone/deeper", "gone", "file"}) {
        SCOPED_TRACE(missing);
        const std::string prefix = FolderPrefix(Utf8FromPath(dir / missing));
        const std::vector<std::string_view> lines = {"a", "b/c", "", "."};
        for (const FolderOutcome& outcome : {CreateFolders(prefix, lines), RemoveFolders(prefix, lines)}) {
            ExpectOutcome(outcome, lines.size(), lines.size());
            EXPECT_TRUE(outcome.targetGone);
        }
        EXPECT_FALSE(Exists("gone"));
        EXPECT_EQ(ReadAll(dir / "file"), "x");
    }
    // A run whose lines all succeed says nothing of the kind.
    EXPECT_FALSE(Create({"a"}).targetGone);
    EXPECT_FALSE(Remove({"a", "a"}).targetGone);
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
    const std::string prefix = FolderPrefix(Utf8FromPath(dir / "t"));
    const std::vector<std::string_view> lines = {"a", ""};
    ExpectOutcome(CreateFolders(prefix, lines), 0, 2);
    ExpectOutcome(RemoveFolders(prefix, lines), 0, 2);
    EXPECT_FALSE(Exists("t/a"));
    EXPECT_TRUE(IsDir("t"));
}

TEST_F(FolderOpsTest, ADoubledSeparatorInThePrefixIsUsedAsItIs) {
    // What a target folder ending in its separator (the root) gives.
    const std::string prefix = FolderPrefix(Utf8FromPath(dir.Path()) + FolderSeparator);
    ASSERT_EQ(prefix.substr(prefix.size() - 2), std::string(2, FolderSeparator));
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

// A line that ends in "." or "./" names the folder before them: Create makes it and Undo
// takes it away again, whatever separators and dots follow.
TEST_F(FolderOpsTest, UndoRemovesWhatCreateMadeForLinesEndingInADot) {
    const struct {
        std::string_view line;
        std::string_view folder;
    } cases[] = {
        {"a/.", "a"}, {"b/./", "b"}, {"c/d/.", "c/d"}, {"e/././/.", "e"}, {"f/./g/.", "f/g"}, {"h/", "h"},
    };
    std::vector<std::string_view> lines;
    for (const auto& c : cases)
        lines.push_back(c.line);
    ExpectOutcome(Create(lines), 0, lines.size());
    for (const auto& c : cases)
        EXPECT_TRUE(IsDir(c.folder)) << c.line;
    const FolderOutcome undo = Remove(lines);
    ExpectOutcome(undo, 0, lines.size());
    EXPECT_EQ(undo.removed, lines.size());
    for (const auto& c : cases)
        EXPECT_FALSE(Exists(c.folder)) << c.line;
    EXPECT_TRUE(IsDir("c"));
    EXPECT_TRUE(IsDir("f"));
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
    std::vector<std::string_view> lines = {"file", "file/", "full", "full/"};
    std::vector<std::string_view> links;
    // Where no directory link can be made (Wine), the files and folders are still tested.
    if (MakeDirectoryLink(dir / "linked", dir / "dirlink") &&
        MakeDirectoryLink(dir / "full", dir / "fulllink")) {
        lines.insert(lines.end(), {"dirlink", "dirlink/", "fulllink/", "fulllink"});
        links = {"dirlink", "fulllink"};
    }
#ifndef _WIN32
    // Links to files and dangling links; Windows makes those only with a privilege that
    // tests do not have.
    fs::create_symlink(dir / "file", dir / "filelink");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    lines.insert(lines.end(), {"filelink", "dangling"});
    links.insert(links.end(), {"filelink", "dangling"});
#endif
    ExpectOutcome(Remove(lines), 0, lines.size());
    ExpectOutcome(Remove(lines), 0, lines.size());

    EXPECT_EQ(ReadAll(dir / "file"), "file bytes");
    EXPECT_EQ(ReadAll(dir / "full/data.txt"), "data bytes");
    EXPECT_TRUE(IsDir("full/sub"));
    EXPECT_TRUE(IsDir("linked"));
    for (std::string_view link : links)
        EXPECT_TRUE(IsLink(dir / link)) << link;
}

// What stands behind a link that a line names: on Windows Undo leaves it, whatever the
// link is (junction or directory link); POSIX follows a link inside the target as rmdir(2)
// does, and never removes the link itself.
TEST_F(FolderOpsTest, UndoThroughALinkTheLineNames) {
    MakeDir("elsewhere/sub/deeper");
    if (!MakeDirectoryLink(dir / "elsewhere", dir / "link"))
        GTEST_SKIP() << testing::NoDirectoryLinks;
    ExpectOutcome(Remove({"link", "link/sub/deeper", "link//sub", "link/"}), 0, 4);
    EXPECT_TRUE(IsLink(dir / "link"));
#ifdef _WIN32
    EXPECT_TRUE(IsDir("elsewhere/sub/deeper"));
    ExpectOutcome(Remove({"link\\sub\\deeper"}), 0, 1);
    EXPECT_TRUE(IsDir("elsewhere/sub/deeper"));
#else
    EXPECT_FALSE(Exists("elsewhere/sub"));
    EXPECT_TRUE(IsDir("elsewhere"));
#endif
}

TEST_F(FolderOpsTest, RemoveFolderTellsWhatItFound) {
    MakeDir("empty");
    MakeDir("full/sub");
    dir.Write("file", "x");
    const bool linked = MakeDirectoryLink(dir / "full", dir / "link");
    sys::TargetFolder target(Prefix());
    EXPECT_EQ(RemoveFolder(target, "empty"), RemoveStatus::Removed);
    EXPECT_EQ(RemoveFolder(target, "empty"), RemoveStatus::NotThere);
    EXPECT_EQ(RemoveFolder(target, "full"), RemoveStatus::NotEmpty);
    EXPECT_EQ(RemoveFolder(target, "file"), RemoveStatus::NotThere);
    EXPECT_EQ(RemoveFolder(target, "file/x"), RemoveStatus::NotThere);
    if (linked) {
        EXPECT_EQ(RemoveFolder(target, "link"), RemoveStatus::NotThere);
    }
    // Names no folder can have are not there either.
    EXPECT_EQ(RemoveFolder(target, std::string(256, 'n')), RemoveStatus::NotThere);
    EXPECT_EQ(RemoveFolder(target, std::string_view("a\0b", 3)), RemoveStatus::NotThere);
}

TEST_F(FolderOpsTest, CreateCountsLinesWithoutAFolderAfterwards) {
    dir.Write("file", "file bytes");
    MakeDir("linked");
    const bool linked = MakeDirectoryLink(dir / "linked", dir / "dirlink");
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
    EXPECT_EQ(IsLink(dir / "dirlink"), linked);
}

TEST_F(FolderOpsTest, UndoCountsOnlyFoldersLeftBehindByAnError) {
    const std::string tooLong(256, 'n');
    const std::string withNul("a\0b", 3);
    MakeDir("a");
    MakeDir("b");
    MakeDir("full/inside");
    // "b/." names b, which is empty: removed, no failure.
    const FolderOutcome outcome = Remove({"a", tooLong, withNul, "full", "missing", "b/."});
    ExpectOutcome(outcome, 0, 6);
    EXPECT_EQ(outcome.kept, 1u);
    EXPECT_FALSE(Exists("a"));
    EXPECT_FALSE(Exists("b"));
    EXPECT_TRUE(IsDir("full/inside"));
}

// A read-only mount or a refused right is said before the system looks whether the folder
// is there: what is not there, or is no folder, is never counted as refused.
TEST(RefusedRemoval, WhatIsNotThereIsNotThereWhateverTheSystemSaid) {
    using sys::FolderStatus;
    using sys::PathKind;
    const struct {
        FolderStatus said;
        PathKind found;
        FolderStatus meant;
    } cases[] = {
        {FolderStatus::ReadOnly, PathKind::Nothing, FolderStatus::Missing},
        {FolderStatus::NoPermission, PathKind::Nothing, FolderStatus::Missing},
        {FolderStatus::ReadOnly, PathKind::Other, FolderStatus::NotDirectory},
        {FolderStatus::NoPermission, PathKind::Other, FolderStatus::NotDirectory},
        {FolderStatus::ReadOnly, PathKind::Directory, FolderStatus::ReadOnly},
        {FolderStatus::NoPermission, PathKind::Directory, FolderStatus::NoPermission},
        {FolderStatus::ReadOnly, PathKind::Unknown, FolderStatus::ReadOnly},
        {FolderStatus::NoSpace, PathKind::Nothing, FolderStatus::NoSpace},
        {FolderStatus::Other, PathKind::Nothing, FolderStatus::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::RefusedRemoval(c.said, c.found), c.meant)
            << static_cast<int>(c.said) << " " << static_cast<int>(c.found);
}

TEST_F(FolderOpsTest, WithoutWritePermissionCreateAndUndoCountFailures) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no permission bits on folders; read-only does not stop making one inside";
#endif
    if (testing::RunsAsRoot())
        GTEST_SKIP() << "running as root, which may write into any folder; no permission error can be made";
    MakeDir("locked/inside");
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const std::string prefix = FolderPrefix(Utf8FromPath(dir / "locked"));
    const std::vector<std::string_view> lines = {"new", "inside"};
    ExpectOutcome(CreateFolders(prefix, lines), 1, 2);
    ExpectOutcome(RemoveFolders(prefix, lines), 1, 2);
    EXPECT_TRUE(IsDir("locked/inside"));
    EXPECT_FALSE(Exists("locked/new"));
}

TEST_F(FolderOpsTest, ListedFoldersComeFromTheLinesOfTheText) {
    ExpectOutcome(CreateFolders(Prefix(), SplitListLines("a\r\nb\rc\n\n")), 0, 4);
    for (std::string_view name : {"a", "b", "c"})
        EXPECT_TRUE(IsDir(name)) << name;
    ExpectOutcome(RemoveFolders(Prefix(), SplitListLines("a\r\nb\rc\n")), 0, 3);
    for (std::string_view name : {"a", "b", "c"})
        EXPECT_FALSE(Exists(name)) << name;
    ExpectOutcome(CreateFolders(Prefix(), SplitListLines("")), 0, 0);
}

// Each failed line is kept with its index and why it failed, the first ones with their
// text as well, in list order; Undo counts the folders it removed.
TEST_F(FolderOpsTest, FailedLinesAreKeptWithWhyTheyFailed) {
    dir.Write("file", "x");
    const std::string tooLong(256, 'n');
    const std::string withNul("nul\0x", 5);
    const std::vector<std::string_view> lines = {"ok", "../x", "file", "file/sub", tooLong, withNul, "ok2"};
    const FolderOutcome made = Create(lines);
    ExpectOutcome(made, 5, lines.size());
#ifdef _WIN32
    // Win32 refuses a NUL as a character of a name before the system sees it, and Wine
    // reports a name over 255 characters as a missing path.
    const LineFault nulFault = LineFault::WindowsName;
    const LineFault longFault = LineFault::Other;
#else
    const LineFault nulFault = LineFault::NoName;
    const LineFault longFault = LineFault::TooLong;
#endif
    const std::vector<std::pair<std::size_t, LineFault>> expected = {{1, LineFault::GoesUp},
                                                                     {2, LineFault::FileInTheWay},
                                                                     {3, LineFault::FileInTheWay},
                                                                     {4, longFault},
                                                                     {5, nulFault}};
    ASSERT_EQ(made.failures.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(made.failures[i].index, expected[i].first);
        EXPECT_EQ(made.failures[i].fault, expected[i].second) << made.failures[i].index;
        const std::string_view line = lines[expected[i].first];
        EXPECT_EQ(made.failures[i].text,
                  line.size() <= FailedLineTextLimit
                      ? std::string(line)
                      : std::string(line.substr(0, FailedLineTextLimit)) + "\xE2\x80\xA6");
    }
    EXPECT_EQ(made.removed, 0u);

    const FolderOutcome removed = Remove({"ok", "missing", "ok2", "ok"});
    ExpectOutcome(removed, 0, 4);
    EXPECT_EQ(removed.removed, 2u);
    EXPECT_TRUE(removed.failures.empty());
}

TEST_F(FolderOpsTest, WhatAnOutcomeKeepsOfItsFailuresIsBounded) {
    std::string euros;
    for (int i = 0; i < 100; ++i)
        euros += "\xE2\x82\xAC"; // 300 bytes
    std::vector<std::string> texts(1500, "../x");
    texts[0] = "../" + euros;
    const std::vector<std::string_view> lines(texts.begin(), texts.end());
    const FolderOutcome outcome = Create(lines);
    EXPECT_EQ(outcome.failed, 1500u);
    ASSERT_EQ(outcome.failures.size(), FailedLinesKept);
    EXPECT_EQ(outcome.failures.back().index, FailedLinesKept - 1);
    // Cut before the euro sign that would not fit whole, and marked as cut.
    EXPECT_EQ(outcome.failures[0].text, "../" + euros.substr(0, 195) + "\xE2\x80\xA6");
    EXPECT_EQ(outcome.failures[FailedLinesTold - 1].text, "../x");
    EXPECT_EQ(outcome.failures[FailedLinesTold].text, "");
}

TEST_F(FolderOpsTest, NoPermissionIsTheReasonInALockedFolder) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no permission bits on folders; read-only does not stop making one inside";
#endif
    if (testing::RunsAsRoot())
        GTEST_SKIP() << "running as root, which may write into any folder; no permission error can be made";
    MakeDir("locked");
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const std::vector<std::string_view> lines = {"new"};
    const FolderOutcome outcome = CreateFolders(FolderPrefix(Utf8FromPath(dir / "locked")), lines);
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].fault, LineFault::NoPermission);
    fs::permissions(dir / "locked", fs::perms::owner_all);
}

struct WindowsLineCase {
    std::string_view line;
    WindowsNameFault fault;
};

TEST(WindowsFolderNames, NamesWin32WouldRewriteAreFound) {
    using enum WindowsNameFault;
    const std::vector<WindowsLineCase> cases = {
        {"b", None},
        {" b", None},
        {"", None},
        {"2013\\Jan", None},
        {"a/./b", None},
        {"../up", None}, // climbing out is the path's rule, not a name's
        {"a..b", None},
        {".hidden", None},
        {"CONSOLE", None},
        {"COM0", None},
        {"COM10", None},
        {"LPT", None},
        {"nul-ish", None},
        {"Ärger 文件", None},
        {"b ", TrailingBlankOrDot},
        {"b.", TrailingBlankOrDot},
        {"b..", TrailingBlankOrDot},
        {"a /b", TrailingBlankOrDot},
        {"a\\b.\\c", TrailingBlankOrDot},
        {"a//b. ", TrailingBlankOrDot},
        {"CON", ReservedDevice},
        {"con", ReservedDevice},
        {"NUL", ReservedDevice},
        {"nul.txt", ReservedDevice},
        {"NUL .txt", ReservedDevice},
        {"Aux.tar.gz", ReservedDevice},
        {"PRN", ReservedDevice},
        {"COM1", ReservedDevice},
        {"com9.log", ReservedDevice},
        {"LPT1", ReservedDevice},
        {"lpt5.doc", ReservedDevice},
        {"COM\xC2\xB9", ReservedDevice},
        {"CONIN$", ReservedDevice},
        {"2013/CON/x", ReservedDevice},
        {"a:b", ForbiddenCharacter},
        {"C:", ForbiddenCharacter},
        {"what?", ForbiddenCharacter},
        {"a*", ForbiddenCharacter},
        {"<a>", ForbiddenCharacter},
        {"a|b", ForbiddenCharacter},
        {"say \"hi\"", ForbiddenCharacter},
        {"tab\there", ForbiddenCharacter},
        {std::string_view("nul\0x", 5), ForbiddenCharacter},
    };
    for (const WindowsLineCase& c : cases)
        EXPECT_EQ(CheckWindowsLine(c.line), c.fault) << '"' << c.line << '"';
}

// Lines that Win32 would quietly turn into another name, or into a device, are refused:
// Create counts them and makes nothing; Undo never removes the folder they would reach.
TEST_F(FolderOpsTest, WindowsRefusesNamesItWouldRewrite) {
#ifndef _WIN32
    GTEST_SKIP() << "POSIX takes these names as they are (BlanksAtTheEndOfALineArePartOfTheName)";
#endif
    MakeDir("b");
    MakeDir("x");
    const std::vector<std::string_view> refused = {
        "b ", "b.", "c ", "c.", "CON", "nul.txt", "Com1", "LPT1.log", "a:stream", "x/NUL", "x\\aux.c", "d*"};
    ExpectOutcome(Create(refused), refused.size(), refused.size());
    EXPECT_EQ(NamesIn(Prefix()), (std::vector<std::string>{"b", "x"}));

    ExpectOutcome(Remove(refused), 0, refused.size());
    EXPECT_TRUE(IsDir("b"));
    EXPECT_TRUE(IsDir("x"));
    ExpectOutcome(Remove({"b", "x"}), 0, 2);
    EXPECT_FALSE(Exists("b"));
}

TEST(PlaceOfLine, DotsStayAndAnyDoubleDotRefusesTheLine) {
    struct Case {
        std::string_view line;
        LinePlace place;
    };
    const Case cases[] = {
        {"", LinePlace::Target},
        {".", LinePlace::Target},
        {"./", LinePlace::Target},
        {".//./", LinePlace::Target},
        {"a", LinePlace::Inside},
        {"a/b/", LinePlace::Inside},
        {"./a/.", LinePlace::Inside},
        {"...", LinePlace::Inside},
        {".. ", LinePlace::Inside}, // a blank makes it a name of its own
        {"..a", LinePlace::Inside},
        {"a../b", LinePlace::Inside},
        {"/a", LinePlace::Inside}, // joined to the target's own separator, it stays below it
        {"a/..", LinePlace::GoesUp},
        {"a/../", LinePlace::GoesUp},
        {"./a/./..//.", LinePlace::GoesUp},
        {"a/../b", LinePlace::GoesUp},
        {"a/b/../../c", LinePlace::GoesUp},
        {"lnk/../escaped", LinePlace::GoesUp},
        {"..", LinePlace::GoesUp},
        {"../", LinePlace::GoesUp},
        {"../x", LinePlace::GoesUp},
        {"a/../../x", LinePlace::GoesUp},
        {"./../x", LinePlace::GoesUp},
        {"a/b/../../../t/a", LinePlace::GoesUp},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceOfLine(c.line), c.place) << '"' << c.line << '"';
#ifdef _WIN32
    EXPECT_EQ(PlaceOfLine("a\\..\\b"), LinePlace::GoesUp);
#else
    EXPECT_EQ(PlaceOfLine("a\\..\\b"), LinePlace::Inside); // one name with backslashes in it
#endif
}

// The target is a folder t in the temporary folder, with neighbours beside it.
class OutsideTheTargetTest : public FolderOpsTest {
protected:
    void SetUp() override { MakeDir("t"); }
    std::string Target() const { return FolderPrefix(Utf8FromPath(dir / "t")); }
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

    // A ".." is refused even where its names alone would stay inside: neither the parent
    // "a" nor "b" is made, and Undo leaves an empty "b" and "a" as they are.
    const std::vector<std::string_view> inside = {"a/../b", "a/.."};
    ExpectOutcome(CreateFolders(Target(), inside), 2, 2);
    EXPECT_FALSE(Exists("t/a"));
    EXPECT_FALSE(Exists("t/b"));
    MakeDir("t/a");
    MakeDir("t/b");
    ExpectOutcome(RemoveFolders(Target(), inside), 2, 2);
    EXPECT_TRUE(IsDir("t/a"));
    EXPECT_TRUE(IsDir("t/b"));
}

// A link inside the target that leads elsewhere: "link/../x" would resolve to x beside
// the link's destination, outside the target. It is refused in Create and in Undo.
TEST_F(OutsideTheTargetTest, ADoubleDotAfterALinkInsideTheTargetIsRefused) {
    MakeDir("elsewhere/deep");
    if (!MakeDirectoryLink(dir / "elsewhere/deep", dir / "t/link"))
        GTEST_SKIP() << testing::NoDirectoryLinks;
    const std::vector<std::string_view> lines = {"link/../escaped", "link/..", "link/sub/../../escaped2"};
    ExpectOutcome(CreateFolders(Target(), lines), lines.size(), lines.size());
    EXPECT_EQ(NamesIn(Utf8FromPath(dir / "elsewhere")), std::vector<std::string>{"deep"});
    EXPECT_FALSE(Exists("t/escaped"));

    MakeDir("elsewhere/escaped");
    ExpectOutcome(RemoveFolders(Target(), lines), lines.size(), lines.size());
    EXPECT_TRUE(IsDir("elsewhere/escaped")) << "an empty folder outside the target stays";
    EXPECT_TRUE(IsDir("elsewhere/deep"));
    EXPECT_TRUE(IsLink(dir / "t/link"));
}

TEST_F(OutsideTheTargetTest, UndoNeverRemovesTheTargetItself) {
    // "one" goes first, so the target is empty when the lines that name it come; the two
    // lines that reach it through ".." are refused.
    const std::vector<std::string_view> lines = {"one", "", ".", "./", ".//.", "one/..", "one/../"};
    ExpectOutcome(CreateFolders(Target(), lines), 2, lines.size());
    EXPECT_TRUE(IsDir("t/one"));
    ExpectOutcome(RemoveFolders(Target(), lines), 2, lines.size());
    EXPECT_FALSE(Exists("t/one"));
    EXPECT_TRUE(IsDir("t"));
    ExpectOutcome(RemoveFolders(Target(), lines), 2, lines.size());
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
        testing::ProgressWatch progress;
        FolderOutcome outcome;
        std::jthread worker([&](std::stop_token stop) {
            const FolderProgress report = [&](std::size_t done) { progress.Tell(done); };
            outcome = remove ? RemoveFolders(Prefix(), lines, report, stop)
                             : CreateFolders(Prefix(), lines, report, stop);
            progress.End();
        });
        ASSERT_TRUE(progress.WaitFor(5)) << "the run did not get under way";
        worker.request_stop();
        worker.join();
        EXPECT_GE(outcome.done, 5u);
        EXPECT_EQ(progress.Done(), outcome.done);
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(IsDir(names[i]), remove ? i >= outcome.done : i < outcome.done) << names[i];
        RemoveFolders(Prefix(), lines);
    }
}

// The target taken away in the middle of a run, as another program or the user may do:
// what was made before stays counted as made, every later line fails, the target is
// never made again, and the outcome says the target is gone.
TEST_F(FolderRunTest, ATargetRemovedDuringTheRunIsNeverMadeAgain) {
    MakeDir("t");
    const std::string prefix = FolderPrefix(Utf8FromPath(dir / "t"));
    // Some lines need parents, which must not be made either; a line naming the target
    // itself fails as well once it is gone.
    std::vector<std::string> longer(names.begin(), names.end());
    longer[150] = "deep/er/line150";
    longer[151] = "";
    const std::vector<std::string_view> withParents(longer.begin(), longer.end());
    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "Undo" : "Create");
        if (remove) {
            MakeDir("t");
            ASSERT_EQ(CreateFolders(prefix, withParents).failed, 0u);
        }
        const FolderProgress takeAway = [&](std::size_t done) {
            if (done == 100)
                fs::remove_all(dir / "t");
        };
        const FolderOutcome outcome = remove ? RemoveFolders(prefix, withParents, takeAway)
                                             : CreateFolders(prefix, withParents, takeAway);
        EXPECT_EQ(outcome.done, withParents.size());
        EXPECT_EQ(outcome.failed, withParents.size() - 100);
        EXPECT_TRUE(outcome.targetGone);
        EXPECT_FALSE(Exists("t"));
    }
}

// A target moved away during the run keeps receiving its folders where it went: nothing
// is made at its old path.
TEST_F(FolderRunTest, ATargetMovedDuringTheRunIsFollowed) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows goes by the target's path: a target moved away counts as gone there";
#endif
    MakeDir("t");
    const std::string prefix = FolderPrefix(Utf8FromPath(dir / "t"));
    const FolderOutcome outcome = CreateFolders(prefix, lines, [&](std::size_t done) {
        if (done == 100)
            fs::rename(dir / "t", dir / "moved");
    });
    EXPECT_EQ(outcome.failed, 0u);
    EXPECT_FALSE(outcome.targetGone);
    EXPECT_FALSE(Exists("t"));
    EXPECT_EQ(NamesIn(Utf8FromPath(dir / "moved")).size(), lines.size());
}

// A long list runs on several threads where the machine has them: every count, failure,
// reason and progress figure is that of the same lines run in short lists one after the
// other (short lists run serially), and a stop leaves exactly the first lines made.
TEST_F(FolderOpsTest, ALongCreateGivesWhatTheSerialRunGives) {
    dir.Write("file", "x");
    std::vector<std::string> texts;
    for (int i = 0; i < 9000; ++i) {
        switch (i % 10) {
        case 3:
            texts.push_back("file/" + std::to_string(i)); // a file in the way
            break;
        case 7:
            texts.push_back(i % 20 == 7 ? "../up" + std::to_string(i) : "");
            break;
        default:
            // Parents shared by many lines, and a few lines of a parent of their own.
            texts.push_back(i % 20 ? "p" + std::to_string(i % 50) + "/c" + std::to_string(i)
                                   : "solo" + std::to_string(i) + "/x");
        }
    }
    const std::vector<std::string_view> lines(texts.begin(), texts.end());

    MakeDir("serial");
    dir.Write("serial/file", "x");
    FolderOutcome serial;
    serial.total = lines.size();
    const std::string serialPrefix = FolderPrefix(Utf8FromPath(dir / "serial"));
    for (std::size_t begin = 0; begin < lines.size(); begin += 1000) {
        const FolderOutcome part = CreateFolders(serialPrefix, std::span(lines).subspan(begin, 1000));
        serial.failed += part.failed;
        serial.done += part.done;
        for (FailedLine failure : part.failures) {
            failure.index += begin;
            if (serial.failures.size() < FailedLinesKept)
                serial.failures.push_back(failure);
        }
    }

    MakeDir("whole");
    dir.Write("whole/file", "x");
    std::vector<std::size_t> seen;
    const FolderOutcome whole = CreateFolders(FolderPrefix(Utf8FromPath(dir / "whole")), lines,
                                              [&](std::size_t done) { seen.push_back(done); });
    EXPECT_EQ(whole.failed, serial.failed);
    EXPECT_EQ(whole.done, lines.size());
    ASSERT_EQ(whole.failures.size(), serial.failures.size());
    for (std::size_t i = 0; i < whole.failures.size(); ++i) {
        EXPECT_EQ(whole.failures[i].index, serial.failures[i].index);
        EXPECT_EQ(whole.failures[i].fault, serial.failures[i].fault);
    }
    EXPECT_EQ(whole.failures[0].text, "file/3");
    ASSERT_EQ(seen.size(), lines.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i], i + 1);
    EXPECT_EQ(NamesIn(Prefix() + "whole"), NamesIn(Prefix() + "serial"));

    // Stopped: exactly the lines counted as done are made, the first ones of the list.
    MakeDir("stopped");
    dir.Write("stopped/file", "x");
    std::stop_source stop;
    const FolderOutcome stopped = CreateFolders(
        FolderPrefix(Utf8FromPath(dir / "stopped")), lines,
        [&](std::size_t done) {
            if (done == 5000)
                stop.request_stop();
        },
        stop.get_token());
    ASSERT_GE(stopped.done, 5000u);
    ASSERT_LT(stopped.done, lines.size());
    for (std::size_t i = 0; i < lines.size(); i += 20) { // the "solo" lines
        EXPECT_EQ(IsDir("stopped/" + texts[i]), i < stopped.done) << texts[i];
    }
}

} // namespace
} // namespace tesselmo
