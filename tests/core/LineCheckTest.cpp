#include "folders/LineCheck.h"
#include "folders/FolderOps.h"
#include "folders/LinePlan.h"
#include "folders/ParallelRun.h"
#include "lang/CheckSummary.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"
#include "text/Utf8Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace tesselmo {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A hostile tree: files where folders would go, links to folders and to nothing, folders
// that are there, and a target that may be gone.
struct Tree {
    std::string name;
    std::function<void(const TempDir&)> build;
    std::vector<std::string> lines;
    bool removeTarget = false;
};

void HostileTree(const TempDir& dir) {
    dir.Write("file", "bytes");
    fs::create_directories(dir / "there/below");
    testing::MakeDirectoryLink(dir / "there", dir / "dirlink");
    std::error_code ec;
    fs::create_symlink(dir / "nowhere", dir / "dangling", ec);
    fs::create_symlink(dir / "file", dir / "filelink", ec);
}

#ifndef _WIN32
// Links that lead nowhere yet, to folders that earlier lines of the list make, or that the
// system cannot follow. Create follows each as the kernel does once the earlier lines are
// made, so the check must too.
void LinksToFoldersMadeLater(const TempDir& dir) {
    dir.Write("file", "bytes");
    fs::create_directory(dir / "plain");
    const auto link = [&](const fs::path& to, const std::string& name) {
        fs::create_symlink(to, dir / name);
    };
    link("real", "link");
    link(fs::canonical(dir.Path()) / "absreal", "abslink");
    link("later/deep", "deeplink");
    link("link", "chain");
    link("madelast", "finallink");
    link("loop", "loop");
    link("../outside-of-the-target", "outlink");
    link("sub/../real2", "uplink");
    link("file", "tofile");
    link("plain/../link/inner", "mixed");
}

std::vector<std::string> LinesThroughLinksMadeLater() {
    return {"link/x",         // before its folder is made: fails
            "real",           //
            "link/x",         // now real/x
            "link",           // a link to a folder: there
            "chain/y",        // a link to that link
            "absreal/sub",    //
            "abslink/sub/z",  // an absolute link into the target
            "deeplink/x",     // later/deep is not made yet
            "later/deep",     //
            "deeplink/x",     //
            "finallink",      // the link itself as the last name, before and after
            "madelast",       //
            "finallink",      //
            "loop",           // a link to itself
            "loop/x",         //
            "outlink/x",      // out of the target, to nothing
            "sub",            //
            "real2",          //
            "uplink/q",       // ".." inside a link's text
            "tofile/x",       // a link to a file
            "tofile",         //
            "link/inner",     //
            "mixed/w",        // ".." through a link to a link
            "Case",           // names that differ by case only are two folders here
            "case",           //
            "dup/./b",        //
            "dup/b",          // the same folder spelled twice
            "plain/../real"}; // refused, whatever it would reach
}
#endif

std::vector<std::string> HostileLines() {
    return {"new",
            "file",
            "file/sub",
            "there",
            "there/below",
            "there/new",
            "dirlink",
            "dirlink/new",
            "dangling",
            "dangling/x",
            "filelink",
            "filelink/x",
            "..",
            "../x",
            "a/../b",
            "./",
            "",
            "new",
            "./new/",
            "new//",
            "file/sub",
            "deep/a/b/c",
            "deep/a/b/c",
            std::string(255, 'n'),
            std::string(256, 'n'),
            "ok/" + std::string(256, 'l'),
            "file/" + std::string(256, 'x'),
            std::string(5000, 'p'),
            "CON",
            "b.",
            "c:d",
            std::string("nul\0x", 5)};
}

struct Run {
    std::set<std::size_t> failed;
    std::map<std::size_t, LineFault> faults;
};

// Every line the check says will fail fails in Create, for the reason it said, and no other
// line fails; already there and listed twice are what Create leaves alone. Serially and on
// threads, since a parallel Create takes the lines in another order.
TEST(LineCheck, MarksExactlyTheLinesCreateFails) {
    const std::vector<Tree> trees = {
        {"hostile", HostileTree, HostileLines()},
        {"gone", HostileTree, {"a", "", "..", std::string(300, 'n'), "a"}, true},
        {"many", [](const TempDir& dir) { dir.Write("f7", "x"); },
         [] {
             std::vector<std::string> many;
             for (int i = 0; i < 3000; ++i)
                 many.push_back((i % 3 == 0 ? "f" : "d") + std::to_string(i % 10) + "/" + std::to_string(i));
             many.push_back("d1/1");
             return many;
         }()},
#ifndef _WIN32
        // Windows links are junctions, which the check takes as the disk holds them now.
        {"links to folders made later", LinksToFoldersMadeLater, LinesThroughLinksMadeLater()},
#endif
    };
    for (const LinePlan& plan : {LinePlan{1, 1, 0}, LinePlan{4, 64, 0}}) {
        for (const Tree& tree : trees) {
            SCOPED_TRACE(tree.name + (plan.threads > 1 ? " parallel" : " serial"));
            TempDir top;
            tree.build(top);
            fs::path targetPath = top.Path();
            if (tree.removeTarget) {
                targetPath = top / "target";
                fs::create_directory(targetPath);
                fs::remove(targetPath);
            }
            const std::string prefix = FolderPrefix(Utf8FromPath(targetPath));
            const std::vector<std::string_view> lines(tree.lines.begin(), tree.lines.end());

            const ListCheckOutcome check = CheckLines(prefix, lines);
            ASSERT_FALSE(check.Stopped());
            EXPECT_EQ(check.willFail, check.failing.size());
            EXPECT_TRUE(fs::exists(top / "file") || tree.name != "hostile") << "the check changed nothing";
            EXPECT_FALSE(fs::exists(top / "new")) << "the check made nothing";

            std::vector<std::size_t> therePaths(check.there.begin(), check.there.end());
            for (std::size_t index : therePaths)
                EXPECT_TRUE(fs::is_directory(targetPath / PathFromUtf8(lines[index]))) << lines[index];

            const FolderOutcome made = CreateFoldersWith(plan, prefix, lines);
            ASSERT_EQ(made.failed, made.failures.size());
            std::map<std::size_t, LineFault> createFaults;
            for (const FailedLine& failure : made.failures)
                createFaults[failure.index] = failure.fault;
            std::map<std::size_t, LineFault> checkFaults;
            for (const FailedLine& failure : check.failing)
                checkFaults[failure.index] = failure.fault;
            std::set<std::size_t> checkFailed, createFailed;
            for (const auto& [index, fault] : checkFaults)
                checkFailed.insert(index);
            for (const auto& [index, fault] : createFaults)
                createFailed.insert(index);
            EXPECT_EQ(checkFailed, createFailed);
#ifndef _WIN32
            // Windows reports a name too long as it likes (Wine as a missing path); POSIX says so.
            EXPECT_EQ(checkFaults, createFaults);
#endif
            for (std::size_t index : check.twice)
                EXPECT_FALSE(createFaults.contains(index)) << lines[index];
        }
    }
}

struct RefusalCase {
    std::string line;
    std::optional<LineFault> fault;
};

TEST(LineCheck, RefusalsByTheTextAlone) {
    std::vector<RefusalCase> cases = {
        {"a", std::nullopt},
        {"..", LineFault::GoesUp},
        {"a/../b", LineFault::GoesUp},
        {"./a/", std::nullopt},
        {std::string(255, 'n'), std::nullopt},
        {"", std::nullopt},
#ifdef _WIN32
        {"CON", LineFault::WindowsName},
        {"a/b.", LineFault::WindowsName},
        {"x:y", LineFault::WindowsName},
#else
        {std::string(256, 'n'), LineFault::TooLong},
        {"a/" + std::string(256, 'n') + "/b", LineFault::TooLong},
        {std::string(4096, 'a').replace(100, 1, "/").replace(300, 1, "/").replace(600, 1, "/"),
         LineFault::TooLong},
        // Left to the system, which names nothing for it.
        {std::string("nul\0", 4) + std::string(300, 'n'), std::nullopt},
        {"CON", std::nullopt},
#endif
    };

    for (const RefusalCase& c : cases)
        EXPECT_EQ(RefusalOfLine(c.line), c.fault) << c.line.substr(0, 40);
}

// Each kind is counted in full and kept up to its bound, in list order.
TEST(LineCheck, CountsEveryKindAndKeepsTheFirstOfEach) {
    TempDir dir;
    const std::size_t many = CheckedLinesKept + 500;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < many; ++i) {
        fs::create_directory(dir / ("t" + std::to_string(i)));
        texts.push_back("t" + std::to_string(i));
        texts.push_back("../" + std::to_string(i));
        texts.push_back("./t" + std::to_string(i) + "/");
    }
    const std::vector<std::string_view> lines(texts.begin(), texts.end());
    const ListCheckOutcome check = CheckLines(FolderPrefix(Utf8FromPath(dir.Path())), lines);
    EXPECT_EQ(check.total, lines.size());
    EXPECT_EQ(check.done, lines.size());
    EXPECT_EQ(check.alreadyThere, many);
    EXPECT_EQ(check.willFail, many);
    EXPECT_EQ(check.listedTwice, many);
    ASSERT_EQ(check.there.size(), CheckedLinesKept);
    ASSERT_EQ(check.failing.size(), CheckedLinesKept);
    ASSERT_EQ(check.twice.size(), CheckedLinesKept);
    EXPECT_EQ(check.there.front(), 0u);
    EXPECT_EQ(check.failing.back().index, 3 * (CheckedLinesKept - 1) + 1);
    EXPECT_EQ(check.twice.back(), 3 * (CheckedLinesKept - 1) + 2);
}

TEST(LineCheck, AStopEndsItBeforeTheNextLine) {
    TempDir dir;
    const std::vector<std::string_view> lines(5000, "a");
    std::stop_source source;
    std::size_t told = 0;
    const ListCheckOutcome check = CheckLines(
        FolderPrefix(Utf8FromPath(dir.Path())), lines,
        [&](std::size_t done) {
            told = done;
            source.request_stop();
        },
        source.get_token());
    EXPECT_TRUE(check.Stopped());
    EXPECT_EQ(check.done, told);
    EXPECT_FALSE(fs::exists(dir / "a"));
}

// The figures stand outside the looked-up texts, grouped as the status line's are.
TEST(CheckSummary, CountsEachKindFoundBeforeItsText) {
    const MessageLookup keys = [](const MessageDef& message) { return "[" + std::string(message.key) + "]"; };
    ListCheckOutcome outcome;
    EXPECT_EQ(CheckSummary(outcome, keys, ","), "");
    outcome.willFail = 2;
    EXPECT_EQ(CheckSummary(outcome, keys, ","), "2 [CheckWillFail]");
    outcome.alreadyThere = 12345;
    outcome.listedTwice = 1;
    EXPECT_EQ(CheckSummary(outcome, keys, "."),
              "2 [CheckWillFail], 12.345 [CheckAlreadyThere], 1 [CheckListedTwiceOne]");
    outcome.willFail = 0;
    EXPECT_EQ(CheckSummary(outcome, keys, ""), "12345 [CheckAlreadyThere], 1 [CheckListedTwiceOne]");

    EXPECT_EQ(CheckedLineNote(LineMeets::WillFail, LineFault::FileInTheWay, keys),
              "[CheckLineWillFail] [FaultFileInTheWay]");
    EXPECT_EQ(CheckedLineNote(LineMeets::AlreadyThere, LineFault::Other, keys), "[CheckLineThere]");
    EXPECT_EQ(CheckedLineNote(LineMeets::ListedTwice, LineFault::Other, keys), "[CheckLineTwice]");
    EXPECT_EQ(CheckedLineNote(LineMeets::Makes, LineFault::Other, keys), "");
}

struct SummaryCase {
    std::size_t willFail, alreadyThere, listedTwice;
    std::string english, german;
};

// One line reads in the singular and every other count in the plural, in the built-in texts
// and in a language's own; a language file without the singular keys yet keeps its plural
// rather than turning English.
TEST(CheckSummary, OneAndManyEachReadRight) {
    const std::map<std::string, std::string> german = {
        {"CheckWillFail", "Zeilen werden fehlschlagen"},
        {"CheckWillFailOne", "Zeile wird fehlschlagen"},
        {"CheckAlreadyThere", "Ordner sind schon vorhanden"},
        {"CheckAlreadyThereOne", "Ordner ist schon vorhanden"},
        {"CheckListedTwice", "Zeilen nennen einen Ordner einer früheren Zeile"},
    };
    const MessageLookup inGerman = [&](const MessageDef& message) {
        const auto found = german.find(std::string(message.key));
        return found == german.end() ? std::string(message.builtin) : found->second;
    };
    const MessageLookup builtIn = [](const MessageDef& message) { return std::string(message.builtin); };
    const std::vector<SummaryCase> cases = {
        {1, 0, 0, "1 line will fail", "1 Zeile wird fehlschlagen"},
        {2, 0, 0, "2 lines will fail", "2 Zeilen werden fehlschlagen"},
        {0, 1, 0, "1 folder is already there", "1 Ordner ist schon vorhanden"},
        {0, 1001, 0, "1,001 folders are already there", "1.001 Ordner sind schon vorhanden"},
        {0, 0, 1, "1 line names a folder of an earlier line",
         "1 Zeilen nennen einen Ordner einer früheren Zeile"},
        {11, 1, 21,
         "11 lines will fail, 1 folder is already there, 21 lines name a folder of an earlier line",
         "11 Zeilen werden fehlschlagen, 1 Ordner ist schon vorhanden, 21 Zeilen nennen einen Ordner einer "
         "früheren Zeile"},
    };
    for (const SummaryCase& c : cases) {
        ListCheckOutcome outcome;
        outcome.willFail = c.willFail;
        outcome.alreadyThere = c.alreadyThere;
        outcome.listedTwice = c.listedTwice;
        EXPECT_EQ(CheckSummary(outcome, builtIn, ","), c.english);
        EXPECT_EQ(CheckSummary(outcome, inGerman, "."), c.german);
    }
}

} // namespace
} // namespace tesselmo
