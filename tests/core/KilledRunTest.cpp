// What a Create on threads leaves when its process is killed mid-run: the lines done are the
// first ones of the list up to the batch in hand, nothing past that batch is touched, and at
// most one line is half made (its parent without its leaf) per thread.

#include "platform/ExePath.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "text/Utf8Path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace tesselmo {
namespace {

namespace fs = std::filesystem;
using testing::ChildProcess;
using testing::TempDir;

// As the probe runs: four threads, batches of 64 lines.
constexpr std::size_t Threads = 4;
constexpr std::size_t Batch = 64;
constexpr std::size_t Lines = 20000;

TEST(KilledRun, LeavesTheFirstLinesUpToTheBatchInHandAndOneHalfLinePerThread) {
#ifdef _WIN32
    GTEST_SKIP() << "runs on Windows keep to one thread, so a kill there leaves at most the one line in hand";
#else
    const fs::path probe = ExecutableFolder() / "killed_create";
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        ChildProcess child(probe, {Utf8FromPath(dir.Path()), std::to_string(Lines)});
        ASSERT_TRUE(child.Started());
        ASSERT_EQ(child.ReadLineWithin(std::chrono::seconds(60)), "under way");
        ASSERT_TRUE(child.Kill());
        std::size_t firstNotDone = Lines, lastTouched = 0, halfMade = 0;
        bool touched = false;
        for (std::size_t n = 0; n < Lines; ++n) {
            const fs::path parent = dir / ("d" + std::to_string(n));
            const bool made = fs::is_directory(parent / "leaf");
            const bool half = !made && fs::is_directory(parent);
            if (!made && firstNotDone == Lines)
                firstNotDone = n;
            halfMade += half;
            if (made || half) {
                touched = true;
                lastTouched = n;
            }
        }
        ASSERT_TRUE(touched);
        if (firstNotDone == Lines)
            continue; // the run ended before the kill
        const std::size_t batchEnd = (firstNotDone / Batch + 1) * Batch;
        EXPECT_LT(lastTouched, batchEnd)
            << "a line past the batch in hand was touched; first not done " << firstNotDone;
        EXPECT_LE(halfMade, Threads);
    }
#endif
}

} // namespace
} // namespace tesselmo
