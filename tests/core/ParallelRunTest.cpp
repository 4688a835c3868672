#include "folders/ParallelRun.h"
#include "folders/FolderOps.h"
#include "folders/LineNames.h"
#include "folders/ThreadStarter.h"
#include "support/FolderTree.h"
#include "support/ProgressWatch.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"
#include "text/Utf8Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace tesselmo {
namespace {

namespace fs = std::filesystem;
using testing::FolderTree;
using testing::MakeDirectoryLink;
using testing::TempDir;

// Many threads, and windows small enough that groups are cut at their edges.
constexpr LinePlan Parallel{4, 5, 0};
constexpr LinePlan Serial{1, 1, 0};

TEST(FirstFolderName, IsTheFirstNameThatGoesDown) {
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"a", "a"}, {"a/b/c", "a"}, {"./a/b", "a"}, {"//a", "a"}, {"././a/", "a"}, {"", ""},
        {".", ""},  {"./", ""},     {"..", ""},     {"../a", ""}, {"a/../b", "a"}, {" a /b", " a "},
    };
    for (const auto& [line, name] : cases)
        EXPECT_EQ(FirstFolderName(line), name) << '"' << line << '"';
}

// The folders a line passes through below its first one, where a link would be followed.
TEST(AddFoldersOnTheWay, NamesEveryFolderBetweenTheFirstAndTheLast) {
    const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> cases = {
        {"a", {}},
        {"a/b", {}},
        {"a/b/", {}},
        {"a/b/c", {"a/b"}},
        {"a/b/c/d", {"a/b", "a/b/c"}},
        {"./a/b/c/", {"./a/b"}},
        {"a//b/c", {"a//b"}},
        {"a/./b/c", {"a/./b"}},
        {"a/b/.", {"a/b"}},
    };
    for (const auto& [line, folders] : cases) {
        std::vector<std::string_view> found;
        AddFoldersOnTheWay(line, found);
        EXPECT_EQ(found, folders) << '"' << line << '"';
    }
}

// What a run reports, every figure of it, and the progress it told.
struct RunFigures {
    FolderOutcome outcome;
    std::vector<std::size_t> progress;
};

void ExpectSameRun(const RunFigures& serial, const RunFigures& parallel) {
    EXPECT_EQ(parallel.outcome.failed, serial.outcome.failed);
    EXPECT_EQ(parallel.outcome.total, serial.outcome.total);
    EXPECT_EQ(parallel.outcome.kept, serial.outcome.kept);
    EXPECT_EQ(parallel.outcome.removed, serial.outcome.removed);
    EXPECT_EQ(parallel.outcome.done, serial.outcome.done);
    EXPECT_EQ(parallel.outcome.targetGone, serial.outcome.targetGone);
    ASSERT_EQ(parallel.outcome.failures.size(), serial.outcome.failures.size());
    for (std::size_t i = 0; i < serial.outcome.failures.size(); ++i) {
        EXPECT_EQ(parallel.outcome.failures[i].index, serial.outcome.failures[i].index);
        EXPECT_EQ(parallel.outcome.failures[i].fault, serial.outcome.failures[i].fault);
        EXPECT_EQ(parallel.outcome.failures[i].text, serial.outcome.failures[i].text);
    }
    EXPECT_EQ(parallel.progress, serial.progress);
}

struct ListCase {
    const char* what;
    std::vector<std::string> lines;
};

// The same list run serially in one folder and on threads in another, from the same start:
// a file in the way, a folder with something in it, and a link among the first names.
class SerialAndParallelTest : public ::testing::Test {
protected:
    void Prepare(const fs::path& top) {
        fs::create_directories(top / "full" / "inside");
        fs::create_directories(top / "real");
        std::ofstream(top / "file") << "x";
        links = MakeDirectoryLink(top / "real", top / "link");
    }
    RunFigures RunWith(const LinePlan& plan, const fs::path& top, const std::vector<std::string_view>& lines,
                       bool remove) {
        RunFigures run;
        const std::string prefix = FolderPrefix(Utf8FromPath(top));
        const FolderProgress note = [&](std::size_t done) { run.progress.push_back(done); };
        run.outcome = remove ? RemoveFoldersWith(plan, prefix, lines, note)
                             : CreateFoldersWith(plan, prefix, lines, note);
        return run;
    }

    TempDir serialDir, parallelDir;
    bool links = false;
};

std::vector<ListCase> Lists() {
    std::vector<ListCase> cases = {
        {"shared and distinct first names",
         {"a", "a/b", "c/d", "e", "a/b/c", "c", "x/y/z", "x", "e/f", "g", "h/i", "a/j", "x/y"}},
        {"the first of two lines names the parent of the second", {"a", "a/b", "p", "p/q", "r", "r/s", "a"}},
        {"failures and lines that go nowhere",
         {"file/x", "file", "..", "a/../b", "", ".", "./g/h", "//i/j", "../up", "full", "full/inside", "k/",
          "a\\b", "a/./b", std::string("nu\0l", 4), std::string(300, 'n'), "m/" + std::string(300, 'n')}},
        // Refused whole by the system before any name is looked at, so the first folder is
        // never made for them either.
        {"lines refused whole below a new first folder",
         {std::string("n/x\0y", 5), "big/" + std::string(5000, 'x'), "deep/" + std::string(20, 'd') + "/e",
          "ok/k"}},
        {"lines ending in a dot name",
         {"a/.", "b/./", "c/d/.", "c/e/./", "f/./g/.", "a/x/.", "b/y/./", "h/", "c/d/z/."}},
        {"links among the first names", {"link/x", "real/x", "link", "real/y", "z", "link/x/deep", "w/v"}},
    };
    ListCase spread{"many parents, some shared, cut by every window", {}};
    for (int i = 0; i < 300; ++i)
        spread.lines.push_back(i % 3 == 0 ? "p" + std::to_string(i % 7) + "/c" + std::to_string(i)
                                          : "q" + std::to_string(i) + (i % 5 == 0 ? "" : "/r"));
    cases.push_back(spread);
    return cases;
}

TEST_F(SerialAndParallelTest, CreateThenUndoEndAsTheSerialRunDoes) {
    for (const ListCase& c : Lists()) {
        SCOPED_TRACE(c.what);
        const fs::path serialTop = serialDir / c.what, parallelTop = parallelDir / c.what;
        fs::create_directories(serialTop);
        fs::create_directories(parallelTop);
        Prepare(serialTop);
        Prepare(parallelTop);
        const std::vector<std::string_view> lines(c.lines.begin(), c.lines.end());
        // A second Create meets every folder there already.
        for (bool remove : {false, false, true, true}) {
            SCOPED_TRACE(remove ? "Undo" : "Create");
            ExpectSameRun(RunWith(Serial, serialTop, lines, remove),
                          RunWith(Parallel, parallelTop, lines, remove));
            EXPECT_EQ(FolderTree(parallelTop), FolderTree(serialTop));
        }
    }
}

// A starter that refuses the refusedAt-th thread asked of it (counting from 1) and every one
// after it, as the system does once the user has run out of processes.
class RefusingStarter : public ThreadStarter {
public:
    explicit RefusingStarter(unsigned refusedAt) : refusedAt_(refusedAt) {}
    unsigned Asked() const { return asked_; }

protected:
    std::thread Start(std::function<void()> body) const override {
        if (++asked_ >= refusedAt_)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "thread refused");
        return ThreadStarter::Start(std::move(body));
    }

private:
    const unsigned refusedAt_;
    mutable unsigned asked_ = 0; // only the run's own thread asks
};

// Where the threads are refused: Parallel has three to start besides the caller's.
constexpr struct {
    const char* what;
    unsigned refusedAt;
} RefusedThreads[] = {
    {"the first extra thread refused", 1},
    {"a middle one refused", 2},
    {"the last one refused", 3},
};

// A run that cannot have all its threads goes on with those it has, down to the caller's
// alone, and ends as the serial run does; after a refusal it asks for no more.
TEST_F(SerialAndParallelTest, ARunWithoutAllItsThreadsEndsAsTheSerialRunDoes) {
    for (const auto& refused : RefusedThreads) {
        SCOPED_TRACE(refused.what);
        for (const ListCase& c : Lists()) {
            SCOPED_TRACE(c.what);
            const fs::path serialTop = serialDir / refused.what / c.what;
            const fs::path parallelTop = parallelDir / refused.what / c.what;
            fs::create_directories(serialTop);
            fs::create_directories(parallelTop);
            Prepare(serialTop);
            Prepare(parallelTop);
            const std::vector<std::string_view> lines(c.lines.begin(), c.lines.end());
            const bool threaded = sys::TargetFolder(FolderPrefix(Utf8FromPath(parallelTop))).NamesAreExact();
            for (bool remove : {false, false, true, true}) {
                SCOPED_TRACE(remove ? "Undo" : "Create");
                RefusingStarter starter(refused.refusedAt);
                LinePlan plan = Parallel;
                plan.starter = &starter;
                ExpectSameRun(RunWith(Serial, serialTop, lines, remove),
                              RunWith(plan, parallelTop, lines, remove));
                EXPECT_EQ(FolderTree(parallelTop), FolderTree(serialTop));
                // Each list has a line below a first folder in its first window, which asks for the threads.
                EXPECT_EQ(starter.Asked(), threaded ? refused.refusedAt : 0u);
            }
        }
    }
}

// Undo of a line and then of a line below it keeps the first: it still held the second
// when its turn came. Undo of the same lines the other way round removes both.
TEST_F(SerialAndParallelTest, UndoKeepsAFolderThatHeldALaterLineWhenItsTurnCame) {
    const fs::path top = parallelDir.Path();
    std::vector<std::string> names;
    for (int i = 0; i < 50; ++i) {
        names.push_back("a" + std::to_string(i));
        names.push_back("a" + std::to_string(i) + "/b");
    }
    const std::vector<std::string_view> lines(names.begin(), names.end());
    ASSERT_EQ(RunWith(Parallel, top, lines, false).outcome.failed, 0u);
    const RunFigures undo = RunWith(Parallel, top, lines, true);
    EXPECT_EQ(undo.outcome.kept, 50u);
    EXPECT_EQ(undo.outcome.removed, 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(fs::is_directory(top / ("a" + std::to_string(i))));
        EXPECT_FALSE(fs::exists(top / ("a" + std::to_string(i)) / "b"));
    }
    const std::vector<std::string_view> reversed(lines.rbegin(), lines.rend());
    EXPECT_EQ(RunWith(Parallel, top, lines, false).outcome.failed, 0u);
    EXPECT_EQ(RunWith(Parallel, top, reversed, true).outcome.removed, 100u);
    EXPECT_TRUE(fs::is_empty(top));
}

// Holds the first line each thread takes until that many threads have each taken one, so that
// the lines of a run spread over several threads however quickly one of them could have run
// them all. The bound only keeps a run that never gets a second thread from hanging the test:
// after it every line goes through, and the test's own checks tell what happened.
class SpreadGate {
public:
    explicit SpreadGate(std::size_t threads) : wanted_(threads) {}

    void Pass() {
        std::unique_lock lock(mutex_);
        if (open_ || !seen_.insert(std::this_thread::get_id()).second)
            return;
        if (seen_.size() < wanted_)
            opened_.wait_for(lock, std::chrono::seconds(30), [&] { return open_; });
        open_ = true;
        opened_.notify_all();
    }

private:
    const std::size_t wanted_;
    std::mutex mutex_;
    std::condition_variable opened_;
    std::set<std::thread::id> seen_;
    bool open_ = false;
};

// The dispatcher itself, with an operation that notes where and in what order it ran.
class DispatchTest : public ::testing::Test {
protected:
    struct Seen {
        std::thread::id thread;
        std::size_t turn = 0;
    };
    // With a gate, each line passes it before it runs.
    std::vector<Seen> RunAll(const std::vector<std::string_view>& lines, std::vector<std::size_t>& recorded,
                             const LinePlan& plan = {4, 64, 0}, SpreadGate* gate = nullptr) {
        sys::TargetFolder target(FolderPrefix(Utf8FromPath(dir.Path())));
        std::vector<Seen> seen(lines.size());
        std::atomic<std::size_t> turn{0};
        const std::thread::id caller = std::this_thread::get_id();
        RunLines<std::size_t>(
            target, lines, std::stop_token{}, plan,
            [&](sys::TargetFolder&, std::string_view line) {
                if (gate)
                    gate->Pass();
                const std::size_t index =
                    static_cast<std::size_t>(line.data() - names.front().data()) / Stride;
                seen[index] = {std::this_thread::get_id(), turn++};
                return index;
            },
            [&](std::size_t index, std::size_t result) {
                EXPECT_EQ(result, index);
                EXPECT_EQ(std::this_thread::get_id(), caller);
                recorded.push_back(index);
            });
        return seen;
    }
    // Writes what an operation was told into the place of the line it was handed: the line
    // whose text it is, not a copy of that text.
    static void Record(std::vector<char>& told, const std::vector<std::string_view>& lines,
                       std::string_view line, bool value) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].data() == line.data())
                told[i] = value;
    }
    // The lines' texts in one buffer, so that a line's index follows from where it is.
    static constexpr std::size_t Stride = 16;
    // "f<i % firstNames>/<i>", with middle after the first name, or "f<i>/." when not below.
    std::vector<std::string_view> Lines(std::size_t count, std::size_t firstNames, bool below = true,
                                        const std::string& middle = {}) {
        buffer.assign(count * Stride, '\0');
        std::vector<std::string_view> lines;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string text = "f" + std::to_string(i % firstNames) + middle +
                                     (below ? "/" + std::to_string(i) : std::string("/."));
            buffer.replace(i * Stride, text.size(), text);
            lines.emplace_back(buffer.data() + i * Stride, text.size());
        }
        names = lines;
        return lines;
    }

    TempDir dir;
    std::string buffer;
    std::vector<std::string_view> names;
};

TEST_F(DispatchTest, LinesOfOneFirstNameKeepTheirOrderAndOthersRunSideBySide) {
    if (!sys::TargetFolder(FolderPrefix(Utf8FromPath(dir.Path()))).NamesAreExact())
        GTEST_SKIP() << "the file system of the temporary folder is not known to compare names as bytes, so "
                        "every run there is serial";
    const std::vector<std::string_view> lines = Lines(400, 9);
    std::vector<std::size_t> recorded;
    SpreadGate spread(2);
    const std::vector<Seen> seen = RunAll(lines, recorded, {4, 64, 0}, &spread);
    ASSERT_EQ(recorded.size(), lines.size());
    std::set<std::thread::id> threads;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(recorded[i], i);
        threads.insert(seen[i].thread);
        if (i >= 9 && i / 64 == (i - 9) / 64) {
            EXPECT_LT(seen[i - 9].turn, seen[i].turn)
                << "line " << i << " ran before an earlier line of its folder";
            EXPECT_EQ(seen[i - 9].thread, seen[i].thread) << i;
        }
        // A window starts only once every line of the one before it has run.
        EXPECT_GE(seen[i].turn, i / 64 * 64) << i;
        EXPECT_LT(seen[i].turn, (i / 64 + 1) * 64) << i;
    }
    EXPECT_GT(threads.size(), 1u);
}

// The lines of a window are begun in list order, a chunk at a time: none is begun more than
// threads chunks past the first line not finished, a chunk being stretched to the end of a run
// of lines of one first name. So a run cut short where it stands has touched nothing further.
TEST_F(DispatchTest, NoLineIsBegunMoreThanThreadsChunksPastTheFirstNotFinished) {
    if (!sys::TargetFolder(FolderPrefix(Utf8FromPath(dir.Path()))).NamesAreExact())
        GTEST_SKIP() << "the file system of the temporary folder is not known to compare names as bytes, so "
                        "every run there is serial";
    const struct {
        const char* what;
        std::size_t run; // lines one after the other under one first name
        std::size_t firstNames;
    } cases[] = {
        {"a first name per line", 1, 600},
        {"nine first names in turn", 1, 9},
        {"runs of ten lines", 10, 60},
    };
    constexpr LinePlan plan{4, 64, 0, 0, nullptr, 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < 600; ++i)
            texts.push_back("f" + std::to_string(i / c.run % c.firstNames) + "/" + std::to_string(i));
        const std::vector<std::string_view> lines(texts.begin(), texts.end());
        std::map<const char*, std::size_t> indexOf;
        for (std::size_t i = 0; i < lines.size(); ++i)
            indexOf[lines[i].data()] = i;
        std::mutex mutex;
        std::vector<char> finished(lines.size());
        std::size_t firstOpen = 0, farthest = 0;
        std::vector<std::size_t> recorded;
        SpreadGate spread(2);
        sys::TargetFolder target(FolderPrefix(Utf8FromPath(dir.Path())));
        RunLines<std::size_t>(
            target, lines, std::stop_token{}, plan,
            [&](sys::TargetFolder&, std::string_view line) {
                const std::size_t k = indexOf.at(line.data());
                {
                    std::lock_guard lock(mutex);
                    farthest = std::max(farthest, k - firstOpen);
                }
                spread.Pass();
                std::lock_guard lock(mutex);
                finished[k] = 1;
                while (firstOpen < lines.size() && finished[firstOpen])
                    ++firstOpen;
                return k;
            },
            [&](std::size_t index, std::size_t) { recorded.push_back(index); });
        ASSERT_EQ(recorded.size(), lines.size());
        for (std::size_t i = 0; i < recorded.size(); ++i)
            EXPECT_EQ(recorded[i], i);
        EXPECT_LT(farthest, plan.threads * (plan.chunk + c.run - 1));
    }
}

// A window of groups of one line each, whose first folders all go into the target, runs on
// the plan's fewer threads; a window of larger groups on all of them.
TEST_F(DispatchTest, AWindowOfManySmallGroupsTakesFewerThreads) {
    if (!sys::TargetFolder(FolderPrefix(Utf8FromPath(dir.Path()))).NamesAreExact())
        GTEST_SKIP() << "the file system of the temporary folder is not known to compare names as bytes, so "
                        "every run there is serial";
    const LinePlan plan{4, 64, 0, 2};
    for (std::size_t firstNames : {256, 8}) {
        SCOPED_TRACE(firstNames);
        const std::vector<std::string_view> lines = Lines(256, firstNames);
        std::vector<std::size_t> recorded;
        std::set<std::thread::id> threads;
        SpreadGate spread(2);
        for (const Seen& seen : RunAll(lines, recorded, plan, &spread))
            threads.insert(seen.thread);
        EXPECT_EQ(recorded.size(), lines.size());
        if (firstNames == 256) {
            EXPECT_LE(threads.size(), 2u);
        }
        EXPECT_GT(threads.size(), 1u);
    }
}

// The threads that could be had are the ones the lines run on; with none but the caller's,
// the lines run one after another there.
TEST_F(DispatchTest, LinesRunOnTheThreadsThatCouldBeHad) {
    if (!sys::TargetFolder(FolderPrefix(Utf8FromPath(dir.Path()))).NamesAreExact())
        GTEST_SKIP() << "the file system of the temporary folder is not known to compare names as bytes, so "
                        "every run there is serial";
    const std::vector<std::string_view> lines = Lines(400, 9);
    for (const auto& refused : RefusedThreads) {
        SCOPED_TRACE(refused.what);
        RefusingStarter starter(refused.refusedAt);
        std::vector<std::size_t> recorded;
        const std::vector<Seen> seen = RunAll(lines, recorded, {4, 64, 0, 0, &starter});
        ASSERT_EQ(recorded.size(), lines.size());
        std::set<std::thread::id> threads;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(recorded[i], i);
            threads.insert(seen[i].thread);
            if (refused.refusedAt == 1) {
                EXPECT_EQ(seen[i].thread, std::this_thread::get_id()) << i;
                EXPECT_EQ(seen[i].turn, i);
            }
        }
        // The caller's and the workers started before the refusal.
        EXPECT_LE(threads.size(), refused.refusedAt);
    }
}

// The operation learns which lines are the first of their first name in a window on threads:
// no line before them there can have made that folder. Serial windows tell no line so.
TEST_F(DispatchTest, TellsTheFirstLineOfEachNameInAWindowOnThreads) {
    const bool exact = sys::TargetFolder(FolderPrefix(Utf8FromPath(dir.Path()))).NamesAreExact();
    // Three first names and lines straight in the target, in windows of ten; the last window
    // holds one line that goes nowhere below, so it runs serially.
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < 40; ++i)
        texts.push_back(i % 4 == 3 ? "in" + std::to_string(i)
                                   : "f" + std::to_string(i % 3) + "/" + std::to_string(i));
    texts.push_back("f0");
    const std::vector<std::string_view> lines(texts.begin(), texts.end());
    std::vector<char> expected(lines.size());
    for (std::size_t i = 0; i < 40; ++i) {
        bool first = i % 4 != 3;
        for (std::size_t j = i / 10 * 10; j < i; ++j)
            first = first && (j % 4 == 3 || j % 3 != i % 3);
        expected[i] = first;
    }
    for (const LinePlan& plan : {LinePlan{4, 10, 0}, LinePlan{1, 10, 0}}) {
        SCOPED_TRACE(plan.threads);
        sys::TargetFolder target(FolderPrefix(Utf8FromPath(dir.Path())));
        std::vector<char> told(lines.size());
        RunLines<int>(
            target, lines, std::stop_token{}, plan,
            [&](sys::TargetFolder&, std::string_view line, bool firstOfName) {
                Record(told, lines, line, firstOfName);
                return 0;
            },
            [](std::size_t, int) {});
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(told[i], plan.threads > 1 && exact && expected[i]) << lines[i];
    }
}

// Where lines run serially, an operation that asks is told which lines go below a first
// name other than the line before them had, the first folder of "a" or "a/" included; on
// threads it is told of none.
TEST_F(DispatchTest, TellsSerialLinesWhoseFirstNameIsNotTheLastLines) {
    const bool exact = sys::TargetFolder(FolderPrefix(Utf8FromPath(dir.Path()))).NamesAreExact();
    const struct {
        const char* line;
        bool newName;
    } cases[] = {
        {"a/1", true}, {"a/2", false}, {"b/1", true},    {"a/3", true}, {"in", false},  {"in/x", false},
        {"c/1", true}, {"c", false},   {"./c/2", false}, {"d/", false}, {"d/e", false}, {"./f/./g", true},
    };
    std::vector<std::string_view> lines;
    for (const auto& c : cases)
        lines.push_back(c.line);
    for (const LinePlan& plan : {LinePlan{1, 12, 0}, LinePlan{4, 12, 100}, LinePlan{4, 12, 0}}) {
        const bool onThreads = plan.threads > 1 && plan.serialBelow == 0 && exact;
        SCOPED_TRACE(::testing::Message() << plan.threads << " threads, serial below " << plan.serialBelow);
        sys::TargetFolder target(FolderPrefix(Utf8FromPath(dir.Path())));
        std::vector<char> told(lines.size(), 2);
        RunLines<int>(
            target, lines, std::stop_token{}, plan,
            [&](sys::TargetFolder&, std::string_view line, bool, bool newName) {
                Record(told, lines, line, newName);
                return 0;
            },
            [](std::size_t, int) {});
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(told[i], !onThreads && cases[i].newName) << lines[i];
    }
}

// Where lines could meet through a link, and where they all change the target folder alone
// (which the system does one change at a time), the lines run one after another.
TEST_F(DispatchTest, LinesRunOnTheCallersThreadThroughALinkOrInTheTargetAlone) {
    fs::create_directories(dir / "f0");
    fs::create_directories(dir / "f2");
    const struct {
        const char* what;
        std::size_t firstNames;
        bool below;
        std::string middle;
        const char* link; // made to lead to f0 for the case alone
    } cases[] = {
        {"a link among the first names", 3, true, "", "f1"},
        // "f2/in/7" is then "f0/7", though no first name is a link.
        {"a link on the way below a first name", 3, true, "/in", "f2/in"},
        {"one parent", 200, false, "", nullptr},
    };
    bool links = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.link && !MakeDirectoryLink(dir / "f0", dir / c.link)) {
            links = false;
            continue;
        }
        const std::vector<std::string_view> lines = Lines(200, c.firstNames, c.below, c.middle);
        std::vector<std::size_t> recorded;
        const std::vector<Seen> seen = RunAll(lines, recorded);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(seen[i].thread, std::this_thread::get_id()) << i;
            EXPECT_EQ(seen[i].turn, i);
        }
        if (c.link)
            fs::remove(dir / c.link);
    }
    if (!links)
        GTEST_SKIP() << testing::NoDirectoryLinks;
}

// A stop from another thread, as the window sends it, while lines run on threads: what is
// on disk is exactly the lines counted as done, and they are the first ones.
TEST(ParallelStop, LeavesExactlyTheCountedFirstLinesOnDisk) {
    TempDir dir;
    const std::string prefix = FolderPrefix(Utf8FromPath(dir.Path()));
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i)
        names.push_back("p" + std::to_string(i) + "/c");
    const std::vector<std::string_view> lines(names.begin(), names.end());
    const LinePlan plan{4, 64, 0};
    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "Undo" : "Create");
        if (remove) {
            ASSERT_EQ(CreateFoldersWith(plan, prefix, lines).failed, 0u);
        }
        testing::ProgressWatch progress;
        FolderOutcome outcome;
        std::jthread worker([&](std::stop_token stop) {
            const FolderProgress report = [&](std::size_t done) { progress.Tell(done); };
            outcome = remove ? RemoveFoldersWith(plan, prefix, lines, report, stop)
                             : CreateFoldersWith(plan, prefix, lines, report, stop);
            progress.End();
        });
        ASSERT_TRUE(progress.WaitFor(100)) << "the run did not get under way";
        worker.request_stop();
        worker.join();
        EXPECT_TRUE(outcome.Stopped());
        // Where every run is serial (names that may fold, as on Windows) a stop ends after the
        // line in hand instead.
        if (sys::TargetFolder(prefix).NamesAreExact()) {
            EXPECT_EQ(outcome.done % 64, 0u) << "a stop lets the window in hand finish";
        }
        EXPECT_EQ(progress.Done(), outcome.done);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const bool made = fs::is_directory(dir / names[i]);
            ASSERT_EQ(made, remove ? i >= outcome.done : i < outcome.done) << names[i];
            // Undo takes only the last folder of a line.
            ASSERT_EQ(fs::is_directory(dir / ("p" + std::to_string(i))), remove || i < outcome.done)
                << names[i];
        }
        RemoveFoldersWith(plan, prefix, lines);
    }
}

} // namespace
} // namespace tesselmo
