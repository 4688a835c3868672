#include "lang/StatusMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tesselmo {
namespace {

TEST(FailureCount, ShowsFailedOrKeptOverTotal) {
    EXPECT_EQ(FailureCount({3, 100}), "3/100");
    EXPECT_EQ(FailureCount({0, 0}), "0/0");
    EXPECT_EQ(KeptCount({3, 100, 7}), "7/100");
}

TEST(ProgressCount, GroupsTheDigitsOfBothFigures) {
    struct Case {
        std::size_t done, total;
        std::string_view separator;
        std::string_view text;
    };
    const std::vector<Case> cases = {
        {0, 0, ",", "0/0"},
        {999, 1000, ",", "999/1,000"},
        {12345, 100000, ",", "12,345/100,000"},
        {1000000, 1000000, ".", "1.000.000/1.000.000"},
        {123456, 1234567, "\xE2\x80\xAF",
         "123\xE2\x80\xAF"
         "456/1\xE2\x80\xAF"
         "234\xE2\x80\xAF"
         "567"},
        {1234, 5678, "", "1234/5678"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressCount(c.done, c.total, c.separator), c.text) << c.done << "/" << c.total;
}

// Looks up every message as its key in brackets, so that a case shows which texts a
// status line is made of, in which order and with which blanks.
std::string KeyOf(const MessageDef& message) {
    return "[" + std::string(message.key) + "]";
}

FolderOutcome Outcome(std::size_t failed, std::size_t total, std::size_t kept, std::size_t done,
                      bool targetGone = false) {
    FolderOutcome outcome;
    outcome.targetGone = targetGone;
    outcome.failed = failed;
    outcome.total = total;
    outcome.kept = kept;
    outcome.done = done;
    return outcome;
}

TEST(FolderOutcomeStatus, StoppedOutranksFailedOutranksKeptOutranksDone) {
    using enum FolderCommand;
    struct Case {
        FolderCommand command;
        FolderOutcome outcome;
        std::string_view status;
    };
    const std::vector<Case> cases = {
        {Create, Outcome(0, 5, 0, 5), "  [CreateResult]"},
        {Undo, Outcome(0, 5, 0, 5), "  [DeleteResult]"},
        {Create, Outcome(0, 0, 0, 0), "  [CreateResult]"},
        {Undo, Outcome(0, 0, 0, 0), "  [DeleteResult]"},
        {Create, Outcome(3, 5, 0, 5), "  3/5 [CreateFailed]"},
        {Undo, Outcome(1, 2, 0, 2), "  1/2 [DeleteFailed]"},
        {Undo, Outcome(0, 12, 5, 12), "  5/12 [DeleteKept]"},
        {Undo, Outcome(1, 3, 1, 3), "  1/3 [DeleteFailed]"},
        {Create, Outcome(0, 100000, 0, 30000), "  [CancelledAfter] 30.000/100.000 [CancelledFolders]"},
        {Undo, Outcome(2, 400, 1, 7), "  [CancelledAfter] 7/400 [CancelledFolders]"},
        {Create, Outcome(0, 400, 0, 0), "  [CancelledAfter] 0/400 [CancelledFolders]"},
        // The target's going is told first, before the rest of the outcome.
        {Create, Outcome(3, 5, 0, 5, true), "  [TargetGone] 3/5 [CreateFailed]"},
        {Undo, Outcome(5, 5, 0, 5, true), "  [TargetGone] 5/5 [DeleteFailed]"},
        {Create, Outcome(3, 50, 0, 7, true), "  [TargetGone] [CancelledAfter] 7/50 [CancelledFolders]"},
        // Failure figures are not grouped, as they always were.
        {Create, Outcome(12345, 100000, 0, 100000), "  12345/100000 [CreateFailed]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderOutcomeStatus(c.command, c.outcome, KeyOf, "."), c.status) << c.status;
}

TEST(FolderOutcomeStatus, KeepsTheLookedUpTextsAsTheyAre) {
    const MessageLookup english = [](const MessageDef& message) { return std::string(message.builtin); };
    EXPECT_EQ(FolderOutcomeStatus(FolderCommand::Create, Outcome(0, 3, 0, 3), english, ","),
              "   Folders has been created!");
    EXPECT_EQ(FolderOutcomeStatus(FolderCommand::Undo, Outcome(0, 3, 0, 3), english, ","),
              "    Folders has been Deleted!");
    EXPECT_EQ(FolderOutcomeStatus(FolderCommand::Undo, Outcome(0, 1000, 0, 999), english, ","),
              "  Cancelled after 999/1,000 folders");
}

TEST(FolderProgressStatus, FiguresThenTheCommandsProgressText) {
    EXPECT_EQ(FolderProgressStatus(FolderCommand::Create, 30000, 100000, KeyOf, ","),
              "  30,000/100,000 [CreateProgress]");
    EXPECT_EQ(FolderProgressStatus(FolderCommand::Undo, 0, 7, KeyOf, ""), "  0/7 [DeleteProgress]");
}

TEST(TaskSlotSeparator, NamesTheSlotOrIsOneBlank) {
    EXPECT_EQ(TaskSlotSeparator(1), "  Task 1  ");
    EXPECT_EQ(TaskSlotSeparator(20), "  Task 20  ");
    EXPECT_EQ(TaskSlotSeparator(0), " ");
}

} // namespace
} // namespace tesselmo
