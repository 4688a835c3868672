// Create and Undo of the core over three shapes of list, against a serial C loop over the
// same paths measured in the same run, and against the core on one thread alone: mkdir(2) of every folder the
// list makes, parents first, and rmdir(2) of every folder the list names. Each side works in a fresh folder
// of its own, which is removed untimed afterwards, and each side's Undo follows right after its own Create.
// The shapes:
//  - one parent: every line a folder directly in the target;
//  - 100 parents: 100 folders of 1,000 lines each, one parent after the other;
//  - parents of one: every line a folder of its own with one child.
//
// Where a list has parents, two threaded C loops show the best any program could do with the machine's
// threads: "split", each thread making every n-th parent and then its child (or, for Undo, removing every
// n-th line), and "pipeline", one thread making the parents in order while the others make each child as
// soon as its parent is there. The parents all go into the one target folder, which the system changes one
// entry at a time, so these loops bound what threads can gain there; so does the share of the serial loop's
// time that goes to the parents' mkdir(2) calls, which it also prints.
//
//   bench_folder_layouts [lines] [rounds] [disk folder] [shape] [loop threads] [chunk]
//
// The disk folder defaults to the folder of this executable; tmpfs is /dev/shm. A shape ("one parent",
// "100 parents", "parents of one", or a part of one such as "of one") runs that shape alone. The threaded
// loops use the core's number of threads unless told another. A chunk runs the core with that many lines
// handed to a thread at a time instead of the machine plan's (what a kill may leave grows with it).

#include "BenchUtil.h"
#include "folders/FolderOps.h"
#include "folders/ParallelRun.h"
#include "platform/ExePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using tesselmo::bench::Seconds;

struct Layout {
    const char* name;
    std::vector<std::string> lines;      // relative, as the list holds them
    std::vector<std::string> folders;    // every folder the list makes, parents first
    std::vector<std::string> parents;    // the parents alone, in order; empty for one parent
    std::vector<std::size_t> firstChild; // per parent, where its lines start in lines; then lines.size()
    std::vector<char> isParent;          // per folder, whether it is a parent
};

Layout MakeLayout(const char* name, int lineCount, int perParent) {
    Layout layout{name, {}, {}, {}, {}, {}};
    char text[48];
    for (int i = 0; i < lineCount; ++i) {
        if (perParent == 0) {
            std::snprintf(text, sizeof text, "Folder%07d", i);
        } else {
            const int parent = i / perParent;
            if (i % perParent == 0) {
                std::snprintf(text, sizeof text, "Parent%07d", parent);
                layout.folders.push_back(text);
                layout.isParent.push_back(1);
                layout.parents.push_back(text);
                layout.firstChild.push_back(static_cast<std::size_t>(i));
            }
            std::snprintf(text, sizeof text, "Parent%07d/Child%07d", parent, i);
        }
        layout.lines.push_back(text);
        layout.folders.push_back(text);
        layout.isParent.push_back(0);
    }
    if (!layout.parents.empty())
        layout.firstChild.push_back(layout.lines.size());
    return layout;
}

std::string FreshFolder(const std::filesystem::path& where) {
    std::string pattern = (where / "tesselmo-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// Calls work(t) on threads threads at once and returns when all have returned.
template <typename Work> void OnThreads(unsigned threads, const Work& work) {
    std::vector<std::thread> running;
    for (unsigned t = 0; t < threads; ++t)
        running.emplace_back([&work, t] { work(t); });
    for (std::thread& thread : running)
        thread.join();
}

// The threaded C loops. Each works relative to the open folder, as the core does, and times Create and
// Undo into time[0] and time[1].
enum class Threaded { Split, Pipeline };

void ThreadedLoop(const std::filesystem::path& where, const Layout& layout, unsigned threads, Threaded shape,
                  double* time) {
    const std::string base = FreshFolder(where);
    const int folder = ::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const std::size_t parents = layout.parents.size();
    time[0] = Seconds([&] {
        if (shape == Threaded::Split) {
            OnThreads(threads, [&](unsigned t) {
                for (std::size_t p = t; p < parents; p += threads) {
                    ::mkdirat(folder, layout.parents[p].c_str(), 0777);
                    for (std::size_t i = layout.firstChild[p]; i < layout.firstChild[p + 1]; ++i)
                        ::mkdirat(folder, layout.lines[i].c_str(), 0777);
                }
            });
            return;
        }
        std::atomic<std::size_t> made{0}, next{0};
        OnThreads(threads, [&](unsigned t) {
            if (t == 0) {
                for (std::size_t p = 0; p < parents; ++p) {
                    ::mkdirat(folder, layout.parents[p].c_str(), 0777);
                    made.store(p + 1, std::memory_order_release);
                }
                return;
            }
            for (std::size_t p; (p = next.fetch_add(1, std::memory_order_relaxed)) < parents;) {
                while (made.load(std::memory_order_acquire) <= p)
                    std::this_thread::yield();
                for (std::size_t i = layout.firstChild[p]; i < layout.firstChild[p + 1]; ++i)
                    ::mkdirat(folder, layout.lines[i].c_str(), 0777);
            }
        });
    });
    time[1] = Seconds([&] {
        OnThreads(threads, [&](unsigned t) {
            for (std::size_t p = t; p < parents; p += threads)
                for (std::size_t i = layout.firstChild[p]; i < layout.firstChild[p + 1]; ++i)
                    ::unlinkat(folder, layout.lines[i].c_str(), AT_REMOVEDIR);
        });
    });
    ::close(folder);
    std::filesystem::remove_all(base);
}

bool RunAt(const std::filesystem::path& where, const char* label, const Layout& layout, int rounds,
           unsigned threads, const tesselmo::LinePlan& plan) {
    std::error_code ec;
    if (!std::filesystem::is_directory(where, ec)) {
        std::printf("%-6s %s is not there; skipped\n", label, where.string().c_str());
        return true;
    }
    const std::vector<std::string_view> lines(layout.lines.begin(), layout.lines.end());
    // The sides: the core as it runs, the core on one thread alone (as it ran before it had threads), the
    // C loop, and for a list with parents the two threaded C loops; which goes first turns round from
    // round to round.
    const int sides = layout.parents.empty() || threads < 2 ? 3 : 5;
    enum { Core, CoreAlone, Loop, Split, Pipeline };
    tesselmo::bench::Comparison compared[2][5]; // [Create, Undo][side], each against the serial loop
    // The serial loop's time in the mkdir(2) of parents alone: they all change the target folder, one at a
    // time whatever the threads, so no program can make the list faster than that share.
    tesselmo::bench::Comparison parentShare;
    bool ok = true;
    for (int round = 0; round < rounds; ++round) {
        double times[5][2] = {};
        const auto core = [&](const tesselmo::LinePlan& plan, double* time) {
            const std::string base = FreshFolder(where);
            const std::string prefix = tesselmo::FolderPrefix(base);
            tesselmo::FolderOutcome made, removed;
            time[0] = Seconds([&] { made = tesselmo::CreateFoldersWith(plan, prefix, lines); });
            time[1] = Seconds([&] { removed = tesselmo::RemoveFoldersWith(plan, prefix, lines); });
            ok = ok && made.failed == 0 && removed.removed == lines.size();
            std::filesystem::remove_all(base);
        };
        const auto loop = [&](double* time) {
            const std::string base = FreshFolder(where);
            std::vector<std::string> paths, named;
            for (const std::string& folder : layout.folders)
                paths.push_back(base + "/" + folder);
            for (const std::string& line : layout.lines)
                named.push_back(base + "/" + line);
            double inParents = 0;
            time[0] = Seconds([&] {
                for (std::size_t i = 0; i < paths.size(); ++i) {
                    if (!layout.isParent[i]) {
                        ::mkdir(paths[i].c_str(), 0777);
                        continue;
                    }
                    const auto start = std::chrono::steady_clock::now();
                    ::mkdir(paths[i].c_str(), 0777);
                    inParents +=
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                }
            });
            parentShare.program.push_back(inParents);
            parentShare.floor.push_back(time[0]);
            parentShare.ratio.push_back(inParents / time[0]);
            time[1] = Seconds([&] {
                for (const std::string& path : named)
                    ::rmdir(path.c_str());
            });
            std::filesystem::remove_all(base);
        };
        for (int side = 0; side < sides; ++side) {
            switch ((side + round) % sides) {
            case Core:
                core(plan, times[Core]);
                break;
            case CoreAlone:
                core(tesselmo::LinePlan{}, times[CoreAlone]);
                break;
            case Loop:
                loop(times[Loop]);
                break;
            case Split:
                ThreadedLoop(where, layout, threads, Threaded::Split, times[Split]);
                break;
            default:
                ThreadedLoop(where, layout, threads, Threaded::Pipeline, times[Pipeline]);
                break;
            }
        }
        for (int job = 0; job < 2; ++job) {
            for (int side = 0; side < sides; ++side) {
                tesselmo::bench::Comparison& c = compared[job][side];
                c.program.push_back(times[side][job]);
                c.floor.push_back(times[Loop][job]);
                c.ratio.push_back(times[side][job] / times[Loop][job]);
            }
        }
    }
    if (!ok) {
        std::printf("%-6s %s: the core did not make and remove every folder\n", label, layout.name);
        return false;
    }
    // The core against another side, round by round.
    const auto against = [&](int job, int side) {
        tesselmo::bench::Comparison c;
        c.program = compared[job][Core].program;
        c.floor = compared[job][side].program;
        for (std::size_t r = 0; r < c.program.size(); ++r)
            c.ratio.push_back(c.program[r] / c.floor[r]);
        return c;
    };
    const char* jobs[2][2] = {{"Create", "mkdir"}, {"Undo", "rmdir"}};
    for (int job = 0; job < 2; ++job) {
        const std::string what = std::string(label) + " " + layout.name + " " + jobs[job][0];
        tesselmo::bench::PrintComparison((what + " vs " + jobs[job][1]).c_str(), compared[job][Core]);
        tesselmo::bench::PrintComparison((what + " vs core alone").c_str(), against(job, CoreAlone));
        if (job == 0 && !layout.parents.empty())
            tesselmo::bench::PrintComparison(
                (std::string(label) + " " + layout.name + " parents' mkdir in mkdir").c_str(), parentShare);
        if (sides == 5) {
            // Undo has one threaded loop: both sides remove every n-th line.
            for (int side : {Split, Pipeline}) {
                if (job == 1 && side == Pipeline)
                    continue;
                const std::string loopName = std::string(side == Split ? " split " : " pipeline ") +
                                             jobs[job][1] + " x" + std::to_string(threads);
                tesselmo::bench::PrintComparison(
                    (std::string(label) + " " + layout.name + loopName + " vs " + jobs[job][1]).c_str(),
                    compared[job][side]);
                tesselmo::bench::PrintComparison((what + " vs" + loopName).c_str(), against(job, side));
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    const int lineCount = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::filesystem::path disk =
        argc > 3 && argv[3][0] ? std::filesystem::path(argv[3]) : tesselmo::ExecutableFolder();
    const std::string shape = argc > 4 ? argv[4] : "";
    tesselmo::LinePlan plan = tesselmo::MachinePlan();
    const int loopThreads = argc > 5 ? std::atoi(argv[5]) : static_cast<int>(plan.threads);
    const long chunk = argc > 6 ? std::atol(argv[6]) : static_cast<long>(plan.chunk);
    if (lineCount <= 0 || rounds <= 0 || loopThreads <= 0 || chunk <= 0) {
        std::fprintf(
            stderr,
            "usage: bench_folder_layouts [lines] [rounds] [disk folder] [shape] [loop threads] [chunk]\n");
        return 2;
    }
    plan.chunk = static_cast<std::size_t>(chunk);
    std::printf("%d lines, %u threads (%u for many small groups), chunks of %zu lines, threaded loops on %d, "
                "median of %d rounds\n",
                lineCount, plan.threads, std::min(plan.threads, plan.crowdedThreads), plan.chunk, loopThreads,
                rounds);
    const std::vector<Layout> layouts = {MakeLayout("one parent", lineCount, 0),
                                         MakeLayout("100 parents", lineCount, std::max(1, lineCount / 100)),
                                         MakeLayout("parents of one", lineCount, 1)};
    bool ok = true;
    for (const Layout& layout : layouts) {
        if (std::string(layout.name).find(shape) == std::string::npos)
            continue;
        ok = RunAt("/dev/shm", "tmpfs", layout, rounds, static_cast<unsigned>(loopThreads), plan) && ok;
        ok = RunAt(disk, "disk", layout, rounds, static_cast<unsigned>(loopThreads), plan) && ok;
    }
    return ok ? 0 : 1;
}
