// The check of a list before Create against a serial lstat(2) loop over the same paths,
// measured side by side in the same run, for lists of new folders in two shapes:
//  - flat: every line a folder directly in the target;
//  - 1000 parents: lines "Pnnn/Fnnnnnnn" whose parents are there and whose folders are not.
// The loop looks at each line's full path once, which is the least any check of the disk
// can do; the check also finds the lines listed twice and remembers the parents it saw.
//
//   bench_check [lines] [rounds] [disk folder]
//
// The disk folder defaults to the folder of this executable.

#include "BenchUtil.h"
#include "folders/FolderOps.h"
#include "folders/LineCheck.h"
#include "platform/ExePath.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const int lineCount = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const fs::path disk = argc > 3 ? fs::path(argv[3]) : tesselmo::ExecutableFolder();
    const fs::path top = disk / "tesselmo-check-bench";
    fs::remove_all(top);
    fs::create_directories(top);
    const std::string prefix = tesselmo::FolderPrefix(top.string());

    struct Shape {
        const char* name;
        int parents;
    };
    for (const Shape shape : {Shape{"check, flat, 10^6 new", 0}, Shape{"check, 1000 parents there", 1000}}) {
        std::vector<std::string> texts;
        texts.reserve(lineCount);
        char text[48];
        for (int p = 0; p < shape.parents; ++p) {
            std::snprintf(text, sizeof text, "P%03d", p);
            fs::create_directory(top / text);
        }
        for (int i = 0; i < lineCount; ++i) {
            if (shape.parents == 0)
                std::snprintf(text, sizeof text, "F%07d", i);
            else
                std::snprintf(text, sizeof text, "P%03d/F%07d", i / (lineCount / shape.parents), i);
            texts.push_back(text);
        }
        const std::vector<std::string_view> lines(texts.begin(), texts.end());
        std::vector<std::string> paths;
        paths.reserve(texts.size());
        for (const std::string& line : texts)
            paths.push_back(prefix + line);

        std::size_t found = 0;
        tesselmo::bench::Compare(
            shape.name, rounds, [] {},
            [&] {
                const tesselmo::ListCheckOutcome outcome = tesselmo::CheckLines(prefix, lines);
                found += outcome.willFail + outcome.alreadyThere + outcome.listedTwice;
            },
            [&] {
                struct stat info;
                for (const std::string& path : paths)
                    found += ::lstat(path.c_str(), &info) == 0;
            });
        if (found != 0)
            std::printf("  (%zu lines were not new)\n", found);
        for (int p = 0; p < shape.parents; ++p) {
            std::snprintf(text, sizeof text, "P%03d", p);
            fs::remove(top / text);
        }
    }
    std::printf("peak memory %.1f MB\n", tesselmo::bench::PeakMegabytes());
    fs::remove_all(top);
    return 0;
}
