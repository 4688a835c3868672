// Create and Undo of the core over three shapes of list, against a serial C loop over the
// same paths measured in the same run, and against the core on one thread alone: mkdir(2) of every folder the
// list makes, parents first, and rmdir(2) of every folder the list names. Each side works in a fresh folder
// of its own, which is removed untimed afterwards, and each side's Undo follows right after its own Create.
// The shapes:
//  - one parent: every line a folder directly in the target;
//  - 100 parents: 100 folders of 1,000 lines each, one parent after the other;
//  - parents of one: every line a folder of its own with one child.
//
//   bench_folder_layouts [lines] [rounds] [disk folder]
//
// The disk folder defaults to the folder of this executable; tmpfs is /dev/shm.

#include "BenchUtil.h"
#include "folders/FolderOps.h"
#include "folders/ParallelRun.h"
#include "platform/ExePath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using tesselmo::bench::Seconds;

struct Layout {
    const char* name;
    std::vector<std::string> lines;   // relative, as the list holds them
    std::vector<std::string> folders; // every folder the list makes, parents first
};

Layout MakeLayout(const char* name, int lineCount, int perParent) {
    Layout layout{name, {}, {}};
    char text[48];
    for (int i = 0; i < lineCount; ++i) {
        if (perParent == 0) {
            std::snprintf(text, sizeof text, "Folder%07d", i);
        } else {
            const int parent = i / perParent;
            if (i % perParent == 0) {
                std::snprintf(text, sizeof text, "Parent%07d", parent);
                layout.folders.push_back(text);
            }
            std::snprintf(text, sizeof text, "Parent%07d/Child%07d", parent, i);
        }
        layout.lines.push_back(text);
        layout.folders.push_back(text);
    }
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

bool RunAt(const std::filesystem::path& where, const char* label, const Layout& layout, int rounds) {
    std::error_code ec;
    if (!std::filesystem::is_directory(where, ec)) {
        std::printf("%-6s %s is not there; skipped\n", label, where.string().c_str());
        return true;
    }
    const std::vector<std::string_view> lines(layout.lines.begin(), layout.lines.end());
    // Three sides: the core as it runs, the core on one thread alone (as it ran before it had
    // threads), and the C loop; which goes first turns round from round to round.
    tesselmo::bench::Comparison create, undo, createSerial, undoSerial;
    bool ok = true;
    const auto add = [](tesselmo::bench::Comparison& c, double program, double floor) {
        c.program.push_back(program);
        c.floor.push_back(floor);
        c.ratio.push_back(program / floor);
    };
    for (int round = 0; round < rounds; ++round) {
        double times[3][2] = {};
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
            time[0] = Seconds([&] {
                for (const std::string& path : paths)
                    ::mkdir(path.c_str(), 0777);
            });
            time[1] = Seconds([&] {
                for (const std::string& path : named)
                    ::rmdir(path.c_str());
            });
            std::filesystem::remove_all(base);
        };
        for (int side = 0; side < 3; ++side) {
            switch ((side + round) % 3) {
            case 0:
                core(tesselmo::MachinePlan(), times[0]);
                break;
            case 1:
                core(tesselmo::LinePlan{}, times[1]);
                break;
            default:
                loop(times[2]);
                break;
            }
        }
        add(create, times[0][0], times[2][0]);
        add(undo, times[0][1], times[2][1]);
        add(createSerial, times[0][0], times[1][0]);
        add(undoSerial, times[0][1], times[1][1]);
    }
    if (!ok) {
        std::printf("%-6s %s: the core did not make and remove every folder\n", label, layout.name);
        return false;
    }
    tesselmo::bench::PrintComparison((std::string(label) + " " + layout.name + " Create vs mkdir").c_str(),
                                     create);
    tesselmo::bench::PrintComparison((std::string(label) + " " + layout.name + " Undo vs rmdir").c_str(),
                                     undo);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    const int lineCount = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::filesystem::path disk =
        argc > 3 ? std::filesystem::path(argv[3]) : tesselmo::ExecutableFolder();
    if (lineCount <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: bench_folder_layouts [lines] [rounds] [disk folder]\n");
        return 2;
    }
    std::printf("%d lines, %u threads, median of %d rounds\n", lineCount, tesselmo::MachinePlan().threads,
                rounds);
    const std::vector<Layout> layouts = {MakeLayout("one parent", lineCount, 0),
                                         MakeLayout("100 parents", lineCount, std::max(1, lineCount / 100)),
                                         MakeLayout("parents of one", lineCount, 1)};
    bool ok = true;
    for (const Layout& layout : layouts) {
        ok = RunAt("/dev/shm", "tmpfs", layout, rounds) && ok;
        ok = RunAt(disk, "disk", layout, rounds) && ok;
    }
    return ok ? 0 : 1;
}
