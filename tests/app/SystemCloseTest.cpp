// The system's requests to end the program, sent from outside to a real process: each is a
// close of the main window, so a Create in hand stops after the lines in hand, the program
// exits with status 0, and every line on disk is whole.

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tesselmo::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Enough lines that a Create takes seconds, far longer than a signal takes to arrive.
constexpr int Lines = 200000;

struct Ending {
    const char* name;
    int signal;
    bool duringRun;
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class SystemCloseTest : public ::testing::TestWithParam<Ending> {
protected:
    // How many lines d<n>/leaf are on disk, after checking that they are the first lines of
    // the list and each has its leaf.
    int WholeLinesMade() {
        int made = 0;
        while (fs::is_directory(target.Path() / ("d" + std::to_string(made))))
            ++made;
        for (int i = 0; i < made; ++i)
            EXPECT_TRUE(fs::is_directory(target.Path() / ("d" + std::to_string(i)) / "leaf"))
                << "line " << i << " is half made";
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(target.Path()))
            ++entries;
        EXPECT_EQ(entries, made) << "the lines made are not the first ones of the list";
        return made;
    }

    TempDir target;
};

TEST_P(SystemCloseTest, IsACloseOfTheMainWindow) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows sends no signals; its end of a session is a message to the window, which "
                    "LongRunTest.ARequestOfTheSystemToEndIsACloseOfTheWindow sends";
#else
    ASSERT_FALSE(target.Path().empty());
    const Ending ending = GetParam();
    ChildProcess child(TESSELMO_CLOSE_CHILD,
                       {target.Path().string(), std::to_string(ending.duringRun ? Lines : 0)});
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.ReadLineWithin(120s), "ready");
    ASSERT_TRUE(child.Signal(ending.signal));

    std::vector<std::string> messages;
    while (const auto line = child.ReadLineWithin(120s))
        messages.push_back(*line);
    ASSERT_TRUE(child.OutputClosed()) << "the program did not end";
    EXPECT_EQ(child.Wait(), 0);

    const int made = WholeLinesMade();
    if (!ending.duringRun) {
        EXPECT_EQ(made, 0);
        return;
    }
    EXPECT_GT(made, 0);
    EXPECT_LT(made, Lines) << "the Create ended before the signal came";
    // The outcome was written before the window closed, and counts what is on disk.
    ASSERT_FALSE(messages.empty());
    std::string figures;
    for (const char c : messages.back())
        if (c != ',')
            figures += c;
    EXPECT_NE(
        figures.find("Cancelled after " + std::to_string(made) + "/" + std::to_string(Lines) + " folders"),
        std::string::npos)
        << messages.back();
#endif
}

#ifdef _WIN32
const Ending Endings[] = {{"SIGTERM", SIGTERM, true}};
#else
const Ending Endings[] = {{"SIGTERM", SIGTERM, true},
                          {"SIGINT", SIGINT, true},
                          {"SIGHUP", SIGHUP, true},
                          {"SIGTERMWhenIdle", SIGTERM, false}};
#endif

INSTANTIATE_TEST_SUITE_P(Signals, SystemCloseTest, ::testing::ValuesIn(Endings),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace tesselmo::testing
