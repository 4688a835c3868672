// A user who runs out of processes while the window is up: from then on the system gives the
// program a few new threads more, and then none. Whatever those threads would have been for
// (the run's worker, the run's own threads, the check of the list, the toolkit's drawing), a
// Create over thousands of parents ends whole or is refused with nothing made, the window
// goes on answering, and a close ends the program with status 0.

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tesselmo::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(ThreadsRunOutTest, ACreateEndsWholeOrIsRefusedAndTheWindowStillCloses) {
#ifdef _WIN32
    GTEST_SKIP() << "the threads are refused by a stand-in for the C library's thread start, which "
                    "only the Linux build of the program has";
#else
    // Enough lines d<n>/leaf, each below a parent of its own, that the run shares them among
    // threads.
    constexpr int Lines = 6000;
    const std::string created = "Folders has been created!";
    const std::string refused = "The system could not start the work; nothing was done!";
    const auto holds = [](const std::string& message, const std::string& part) {
        return message.find(part) != std::string::npos;
    };

    // New threads given once the window is up: none (the run's worker is refused), the
    // worker alone, the worker and some of the rest, and more than a run asks for.
    for (const int threadsLeft : {0, 1, 2, 3, 4, 6, 64}) {
        SCOPED_TRACE("threads left: " + std::to_string(threadsLeft));
        TempDir target;
        ASSERT_FALSE(target.Path().empty());
        ChildProcess child(TESSELMO_CLOSE_CHILD,
                           {target.Path().string(), std::to_string(Lines), std::to_string(threadsLeft)});
        ASSERT_TRUE(child.Started());

        std::optional<std::string> outcome;
        while (!outcome) {
            const auto line = child.ReadLineWithin(120s);
            ASSERT_TRUE(line) << "the program ended or stopped answering before the Create's outcome";
            if (holds(*line, created) || holds(*line, refused))
                outcome = line;
        }
        // The window still takes the close, and the program ends as a close ends it.
        ASSERT_TRUE(child.Signal(SIGTERM));
        while (child.ReadLineWithin(120s)) {
        }
        ASSERT_TRUE(child.OutputClosed()) << "the program did not end after " << *outcome;
        EXPECT_EQ(child.Wait(), 0);

        std::vector<std::string> halfMade;
        int entries = 0;
        for (const auto& entry : fs::directory_iterator(target.Path())) {
            ++entries;
            if (!fs::is_directory(entry.path() / "leaf"))
                halfMade.push_back(entry.path().filename().string());
        }
        EXPECT_TRUE(halfMade.empty()) << halfMade.size() << " lines half made, the first " << halfMade[0];
        if (holds(*outcome, refused)) {
            EXPECT_EQ(entries, 0) << *outcome;
        } else {
            EXPECT_EQ(entries, Lines) << *outcome;
        }
    }
#endif
}

} // namespace
} // namespace tesselmo::testing
