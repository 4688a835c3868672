// A Create on threads for a test to kill mid-run: lines d<n>/leaf for n below the count,
// in the folder given, on four threads in batches of 64 lines. It says "under way" once a
// few hundred lines are done and goes on until it is killed or the lines are all made.
//
//   killed_create <folder> <count>

#include "folders/FolderOps.h"
#include "folders/ParallelRun.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const std::size_t count = std::strtoul(argv[2], nullptr, 10);
    std::vector<std::string> names;
    for (std::size_t n = 0; n < count; ++n)
        names.push_back("d" + std::to_string(n) + "/leaf");
    const std::vector<std::string_view> lines(names.begin(), names.end());
    bool told = false;
    const tesselmo::LinePlan plan{4, 64, 0};
    tesselmo::CreateFoldersWith(plan, tesselmo::FolderPrefix(argv[1]), lines, [&](std::size_t done) {
        if (!told && done >= 300) {
            told = true;
            std::fputs("under way\n", stdout);
            std::fflush(stdout);
        }
    });
    return 0;
}
