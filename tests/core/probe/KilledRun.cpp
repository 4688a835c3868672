// A Create or an Undo for a test to kill mid-run, on the program's own plan of threads: count
// lines of a shape (see KilledRunLines.h) in the folder given. An Undo first makes every line.
// Once the first line of the run is done it says "under way" and goes on until it is killed or
// the run ends.
//
//   killed_run <create|undo> <folder> <count> <shape>

#include "folders/FolderOps.h"
#include "support/KilledRunLines.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    const std::string_view command = argv[1];
    if (command != "create" && command != "undo")
        return 2;
    const std::string prefix = tesselmo::FolderPrefix(argv[2]);
    const std::size_t count = std::strtoul(argv[3], nullptr, 10);
    std::vector<std::string> names;
    for (std::size_t n = 0; n < count; ++n)
        names.push_back(tesselmo::testing::KilledRunLine(argv[4], n));
    const std::vector<std::string_view> lines(names.begin(), names.end());
    if (command == "undo" && tesselmo::CreateFolders(prefix, lines).failed != 0)
        return 1;
    bool told = false;
    const tesselmo::FolderProgress tell = [&](std::size_t) {
        if (told)
            return;
        told = true;
        std::fputs("under way\n", stdout);
        std::fflush(stdout);
    };
    const tesselmo::FolderOutcome outcome = command == "undo" ? tesselmo::RemoveFolders(prefix, lines, tell)
                                                              : tesselmo::CreateFolders(prefix, lines, tell);
    return outcome.failed == 0 ? 0 : 1;
}
