#include "lang/StatusMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>

#include <string>
#include <string_view>
#include <vector>

namespace tesselmo {
namespace {

TEST(FailureCount, ShowsFailedOrKeptOverTotal) {
    FolderOutcome outcome;
    EXPECT_EQ(FailureCount(outcome), "0/0");
    outcome.failed = 3;
    outcome.total = 100;
    outcome.kept = 7;
    EXPECT_EQ(FailureCount(outcome), "3/100");
    EXPECT_EQ(KeptCount(outcome), "7/100");
}

TEST(ProgressCount, GroupsTheDigitsOfBothFigures) {
    struct Case {
        std::size_t done, total;
        std::string_view separator;
        std::string_view text;
    };
    // The separator is a string and may take several bytes, as the three-byte UTF-8 one here; an
    // empty one turns grouping off. That literal is split because a hex escape takes in all hex
    // digits that follow it: joined, the digits 456 would become part of the escape.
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

// An outcome as a run reports it; removed is the count of folders Undo took away.
FolderOutcome Outcome(std::size_t failed, std::size_t total, std::size_t kept, std::size_t done,
                      std::size_t removed = 1, bool targetGone = false) {
    // A done below total stands for a cancelled run. removed defaults to 1, so a case has to ask
    // for 0 to describe an Undo that took nothing away.
    FolderOutcome outcome;
    outcome.failed = failed;
    outcome.total = total;
    outcome.kept = kept;
    outcome.done = done;
    outcome.removed = removed;
    outcome.targetGone = targetGone;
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
        {Create, Outcome(0, 0, 0, 0, 0), "  [CreateResult]"},
        {Undo, Outcome(0, 0, 0, 0, 0), "  [DeleteResult]"},
        {Create, Outcome(3, 5, 0, 5), "  3/5 [CreateFailed]"},
        {Undo, Outcome(1, 2, 0, 2), "  1/2 [DeleteFailed]"},
        {Undo, Outcome(0, 12, 5, 12), "  5/12 [DeleteKept]"},
        {Undo, Outcome(0, 12, 5, 12, 0), "  5/12 [DeleteKept]"},
        // Failed and kept together: both figures in one message.
        {Undo, Outcome(1, 3, 1, 3), "  1/3 [DeleteFailed] [KeptToo] 1/3"},
        {Undo, Outcome(1, 3, 1, 3, 0), "  1/3 [DeleteFailed] [KeptToo] 1/3"},
        // An Undo that found none of its folders says so; Create knows no such case.
        {Undo, Outcome(0, 4, 0, 4, 0), "  [DeleteNoneThere]"},
        {Create, Outcome(0, 4, 0, 4, 0), "  [CreateResult]"},
        // A cancel tells how many of the lines done failed or were kept, when any were.
        {Create, Outcome(0, 100000, 0, 30000), "  [CancelledAfter] 30.000/100.000 [CancelledCreated]"},
        {Create, Outcome(1234, 100000, 0, 30000),
         "  [CancelledAfter] 30.000/100.000 [CancelledCreated][CancelledFailed] 1.234/30.000"},
        {Undo, Outcome(0, 400, 3, 7), "  [CancelledAfter] 7/400 [CancelledDeleted][CancelledKept] 3/7"},
        {Undo, Outcome(2, 400, 1, 7),
         "  [CancelledAfter] 7/400 [CancelledDeleted][CancelledFailed] 2/7[CancelledKept] 1/7"},
        {Undo, Outcome(0, 400, 0, 7, 0), "  [CancelledAfter] 7/400 [CancelledDeleted]"},
        {Create, Outcome(0, 400, 0, 0), "  [CancelledAfter] 0/400 [CancelledCreated]"},
        // The target's going is told first, before the rest of the outcome.
        {Create, Outcome(3, 5, 0, 5, 1, true), "  [TargetGone] 3/5 [CreateFailed]"},
        {Undo, Outcome(5, 5, 0, 5, 0, true), "  [TargetGone] 5/5 [DeleteFailed]"},
        {Create, Outcome(3, 50, 0, 7, 1, true),
         "  [TargetGone] [CancelledAfter] 7/50 [CancelledCreated][CancelledFailed] 3/7"},
        // Failure figures are not grouped, as they always were.
        {Create, Outcome(12345, 100000, 0, 100000), "  12345/100000 [CreateFailed]"},
    };
    for (const Case& c : cases) {
        const StatusMessage status = FolderOutcomeStatus(c.command, c.outcome, KeyOf, ".");
        EXPECT_EQ(status.text, c.status) << c.status;
        // The outcome's failed lines go with its message, told as FailedLinesDescription tells them.
        EXPECT_EQ(status.details, FailedLinesDescription(c.outcome, KeyOf)) << c.status;
    }
}

// Where everything went as expected, the messages are the rules' own, blanks and all.
TEST(FolderOutcomeStatus, KeepsTheLookedUpTextsAsTheyAre) {
    const MessageLookup english = [](const MessageDef& message) { return std::string(message.builtin); };
    EXPECT_EQ(FolderOutcomeStatus(FolderCommand::Create, Outcome(0, 3, 0, 3), english, ",").text,
              "   Folders has been created!");
    EXPECT_EQ(FolderOutcomeStatus(FolderCommand::Undo, Outcome(0, 3, 0, 3), english, ",").text,
              "    Folders has been Deleted!");
    EXPECT_EQ(FolderOutcomeStatus(FolderCommand::Undo, Outcome(0, 1000, 0, 999), english, ",").text,
              "  Cancelled after 999/1,000 folders deleted");
    EXPECT_EQ(
        FolderOutcomeStatus(FolderCommand::Undo, Outcome(2, 1000, 1, 999), english, ",").text,
        "  Cancelled after 999/1,000 folders deleted; failed: 2/999; kept because they are not empty: 1/999");
    EXPECT_EQ(FolderOutcomeStatus(FolderCommand::Create, Outcome(0, 50000, 0, 3040), english, ",").text,
              "  Cancelled after 3,040/50,000 folders created");
    EXPECT_EQ(PreviewCancelStatus(3040, 50000, english, ",").text,
              "  Cancelled after 3,040/50,000 names previewed");
}

TEST(FailedLinesDescription, ListsTheFirstLinesWithTheirReasonsAndCountsTheRest) {
    FolderOutcome outcome = Outcome(0, 30, 0, 30);
    // No failures give an empty text, without even the title.
    EXPECT_EQ(FailedLinesDescription(outcome, KeyOf), "");

    const LineFault faults[] = {LineFault::GoesUp,       LineFault::WindowsName, LineFault::NoName,
                                LineFault::NoPermission, LineFault::NoSpace,     LineFault::TooLong,
                                LineFault::FileInTheWay, LineFault::TargetGone,  LineFault::Other};
    // Stores more entries than get listed, with the nine reasons repeating. Entry 19 takes reason
    // 19 % 9 = 1, WindowsName, and holds line index 21, which is shown as 22 because the
    // description counts lines from 1.
    for (std::size_t i = 0; i < 25; ++i) {
        const LineFault fault = faults[i % std::size(faults)];
        outcome.failures.push_back({i + 2, fault, i < FailedLinesTold ? "n" + std::to_string(i) : ""});
    }
    // The count of the rest comes from failed and not from the stored entries: 27 less the 20
    // listed is 7, where the 25 entries would give 5.
    outcome.failed = 27; // two failed lines beyond those kept
    const std::string description = FailedLinesDescription(outcome, KeyOf);
    EXPECT_TRUE(description.starts_with("[FailedLinesTitle]\n"
                                        "[FailedLine] 3: n0 \xE2\x80\x94 [FaultGoesUp]\n"
                                        "[FailedLine] 4: n1 \xE2\x80\x94 [FaultWindowsName]\n"
                                        "[FailedLine] 5: n2 \xE2\x80\x94 [FaultNoName]\n"
                                        "[FailedLine] 6: n3 \xE2\x80\x94 [FaultNoPermission]\n"
                                        "[FailedLine] 7: n4 \xE2\x80\x94 [FaultNoSpace]\n"
                                        "[FailedLine] 8: n5 \xE2\x80\x94 [FaultTooLong]\n"
                                        "[FailedLine] 9: n6 \xE2\x80\x94 [FaultFileInTheWay]\n"
                                        "[FailedLine] 10: n7 \xE2\x80\x94 [FaultTargetGone]\n"
                                        "[FailedLine] 11: n8 \xE2\x80\x94 [FaultOther]\n"))
        << description;
    EXPECT_TRUE(
        description.ends_with("\n[FailedLine] 22: n19 \xE2\x80\x94 [FaultWindowsName]\n7 [FailedMore]"))
        << description;
    // The title and the 20 listed lines each end in a line break; the closing count has none.
    EXPECT_EQ(std::count(description.begin(), description.end(), '\n'), 21);

    // Fewer failures than are told: no count of more.
    outcome.failures.resize(2);
    // Has to be lowered along with the list, as the count of the rest is worked out from it.
    outcome.failed = 2;
    EXPECT_EQ(FailedLinesDescription(outcome, KeyOf), "[FailedLinesTitle]\n"
                                                      "[FailedLine] 3: n0 \xE2\x80\x94 [FaultGoesUp]\n"
                                                      "[FailedLine] 4: n1 \xE2\x80\x94 [FaultWindowsName]");
}

TEST(FolderProgressStatus, FiguresThenTheCommandsProgressText) {
    EXPECT_EQ(FolderProgressStatus(FolderCommand::Create, 30000, 100000, KeyOf, ","),
              "  30,000/100,000 [CreateProgress]");
    EXPECT_EQ(FolderProgressStatus(FolderCommand::Undo, 0, 7, KeyOf, ""), "  0/7 [DeleteProgress]");
    EXPECT_EQ(PreviewProgressStatus(12345, 1000000, KeyOf, "."), "  12.345/1.000.000 [PreviewProgress]");
}

// A Preview has no failed lines: its cancel is the figures alone, with nothing to detail.
TEST(PreviewCancelStatus, FiguresBetweenTheCancelTexts) {
    const StatusMessage cancel = PreviewCancelStatus(3040, 50000, KeyOf, ",");
    EXPECT_EQ(cancel.text, "  [CancelledAfter] 3,040/50,000 [CancelledPreviewed]");
    EXPECT_EQ(cancel.details, "");
}

// A cancel says what it cut short in the words of the language file; a file made before it
// could say so keeps the one word it had for every cancel, rather than mixing in English.
TEST(CancelStatus, TellsTheCommandAndFallsBackToTheFormerTextOfTheFile) {
    using File = std::map<std::string, std::string, std::less<>>;
    struct Case {
        File file;
        std::string_view create, undo, preview;
    };
    const File current = {{"CancelledAfter", "Abgebrochen nach"},
                          {"CancelledCreated", "angelegten Ordnern"},
                          {"CancelledDeleted", "entfernten Ordnern"},
                          {"CancelledPreviewed", "Vorschaunamen"},
                          {"CancelledFolders", "Ordnern"},
                          {"CancelledNames", "Namen"}};
    File former = current;
    for (const char* key : {"CancelledCreated", "CancelledDeleted", "CancelledPreviewed"})
        former.erase(key);
    File emptyValues = current;
    for (const char* key : {"CancelledCreated", "CancelledDeleted", "CancelledPreviewed"})
        emptyValues[key] = "";
    const std::vector<Case> cases = {
        {current, "  Abgebrochen nach 7/9 angelegten Ordnern", "  Abgebrochen nach 7/9 entfernten Ordnern",
         "  Abgebrochen nach 7/9 Vorschaunamen"},
        {former, "  Abgebrochen nach 7/9 Ordnern", "  Abgebrochen nach 7/9 Ordnern",
         "  Abgebrochen nach 7/9 Namen"},
        // An empty value counts as none, as for every message.
        {emptyValues, "  Abgebrochen nach 7/9 Ordnern", "  Abgebrochen nach 7/9 Ordnern",
         "  Abgebrochen nach 7/9 Namen"},
        {File{{"CancelledCreated", "angelegten Ordnern"}}, "  Cancelled after 7/9 angelegten Ordnern",
         "  Cancelled after 7/9 folders deleted", "  Cancelled after 7/9 names previewed"},
        {File{}, "  Cancelled after 7/9 folders created", "  Cancelled after 7/9 folders deleted",
         "  Cancelled after 7/9 names previewed"},
    };
    for (const Case& c : cases) {
        // As GetMessageText looks a message up: the file's non-empty value, or the built-in text.
        const MessageLookup text = [&](const MessageDef& message) {
            const auto value = c.file.find(message.key);
            return value != c.file.end() && !value->second.empty() ? value->second
                                                                   : std::string(message.builtin);
        };
        EXPECT_EQ(FolderOutcomeStatus(FolderCommand::Create, Outcome(0, 9, 0, 7), text, ",").text, c.create);
        EXPECT_EQ(FolderOutcomeStatus(FolderCommand::Undo, Outcome(0, 9, 0, 7), text, ",").text, c.undo);
        EXPECT_EQ(PreviewCancelStatus(7, 9, text, ",").text, c.preview);
    }
}

TEST(MessageStatus, TheSeparatorThenTheTextAsLookedUp) {
    EXPECT_EQ(MessageStatus("  ", msg::SelectDir, KeyOf).text, "  [SelectDir]");
    EXPECT_EQ(MessageStatus("  Task 3  ", msg::SaveResultTask, KeyOf).text, "  Task 3  [SaveResult]");
    EXPECT_EQ(MessageStatus(" ", msg::SelectDir, KeyOf).details, "");
}

TEST(TaskSlotSeparator, NamesTheSlotOrIsOneBlank) {
    EXPECT_EQ(TaskSlotSeparator(1), "  Task 1  ");
    EXPECT_EQ(TaskSlotSeparator(20), "  Task 20  ");
    // Slot 0 stands for no slot, the number AddTask also gives back when it stored nothing.
    EXPECT_EQ(TaskSlotSeparator(0), " ");
}

} // namespace
} // namespace tesselmo
