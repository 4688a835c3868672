// What a Create or an Undo on the program's threads leaves when its process is killed mid-run:
// the lines done are the first ones of the list, then some of the lines in flight, and nothing
// past those is touched; at most one line is half made per thread. The lines in flight are the
// plan's threads times a chunk, a chunk being stretched to the end of a run of lines under one
// first folder.

#include "folders/LinePlan.h"
#include "platform/ExePath.h"
#include "support/ChildProcess.h"
#include "support/KilledRunLines.h"
#include "support/TempDir.h"
#include "text/Utf8Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace tesselmo {
namespace {

namespace fs = std::filesystem;
using testing::ChildProcess;
using testing::TempDir;

// Waits until line n of the run is done on disk: made by a Create, its leaf gone after an Undo.
// The bound is a safety net for a child that hangs, not a measure of speed.
[[maybe_unused]] bool AwaitLine(const fs::path& dir, const std::string& shape, std::size_t n, bool undo) {
    const fs::path leaf = dir / testing::KilledRunLine(shape, n);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (fs::exists(leaf) == undo) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(KilledRun, LeavesTheFirstLinesThenSomeInFlightAndOneHalfLinePerThread) {
#ifdef _WIN32
    GTEST_SKIP() << "runs on Windows keep to one thread, so a kill there leaves at most the one line in hand";
#else
    const fs::path probe = ExecutableFolder() / "killed_run";
    const LinePlan plan = MachinePlan();
    // Two windows of the plan: the child says it is under way once the first is done, and the
    // kill follows the turn of a line early in the second or in its middle.
    const std::size_t window = std::max<std::size_t>(plan.window, 64);
    const std::size_t lines = 2 * window;
    for (const bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "Undo" : "Create");
        for (const testing::KilledRunShape& shape : testing::KilledRunShapes) {
            SCOPED_TRACE(shape.name);
            const std::size_t inFlight = plan.threads * (plan.chunk + shape.run - 1);
            const std::vector<std::size_t> killAt =
                undo ? std::vector<std::size_t>{window + window / 2}
                     : std::vector<std::size_t>{window + 20, window + window / 2};
            for (const std::size_t kill : killAt) {
                SCOPED_TRACE(kill);
                TempDir dir;
                ChildProcess child(probe, {undo ? "undo" : "create", Utf8FromPath(dir.Path()),
                                           std::to_string(lines), shape.name});
                ASSERT_TRUE(child.Started());
                ASSERT_EQ(child.ReadLineWithin(std::chrono::seconds(60)), "under way");
                ASSERT_TRUE(AwaitLine(dir.Path(), shape.name, kill, undo));
                const bool killed = child.Kill();
                // A line is done when its leaf is made (Create) or gone (Undo); touched when
                // anything of its own is made (Create) or gone (Undo).
                std::size_t firstNotDone = lines, lastTouched = 0, halfMade = 0;
                for (std::size_t n = 0; n < lines; ++n) {
                    const bool leaf = fs::is_directory(dir / testing::KilledRunLine(shape.name, n));
                    const bool stem = fs::is_directory(dir / testing::KilledRunStem(shape.name, n));
                    const bool done = leaf != undo;
                    if (!done && firstNotDone == lines)
                        firstNotDone = n;
                    const bool half = !undo && stem && !leaf;
                    halfMade += half;
                    if (done || half)
                        lastTouched = n;
                }
                if (!killed) {
                    EXPECT_EQ(firstNotDone, lines) << "the run ended by itself, so every line is done";
                    continue;
                }
                EXPECT_LT(lastTouched, firstNotDone + inFlight)
                    << "a line past those in flight was touched; first not done " << firstNotDone;
                EXPECT_LE(halfMade, plan.threads);
            }
        }
    }
#endif
}

} // namespace
} // namespace tesselmo
