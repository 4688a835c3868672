// The task slots and the interval as the two settings dialogs keep them, on real files.

#include "settings/SettingsRules.h"
#include "naming/IntConversion.h"
#include "support/TaskSlots.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace tesselmo {
namespace {

namespace fs = std::filesystem;
using testing::TakenSlots;

// Gives each test its own temporary directory with one settings file name, Config.ini, in it. The
// tests put raw bytes there, call a settings rule on the folder and compare the bytes read back,
// so the order of sections and keys is checked as well as the values.
class SettingsRulesTest : public ::testing::Test {
protected:
    fs::path Config() const { return temp / "Config.ini"; }
    void Put(const std::string& bytes) const { temp.Write("Config.ini", bytes); }
    std::string Get() const { return testing::ReadAll(Config()); }
    // A folder where the file should be: nothing can be written, even by root.
    void Block() const { fs::create_directory(Config()); }

    // Must stay declared before folder: members are initialised in declaration order, and folder
    // is built from temp.Path().
    testing::TempDir temp;
    SettingsFolder folder = FixedFolder(temp.Path());
};

bool operator==(const MessageDef& a, const MessageDef& b) {
    return a.key == b.key && a.builtin == b.builtin;
}

struct AddCase {
    const char* what;
    std::optional<std::string> before; // nothing: no settings file
    const char* fileType;
    const char* from;
    const char* to;
    MessageDef message;
    int slot;
    std::optional<std::string> after; // nothing: the file is as before
};

TEST_F(SettingsRulesTest, AddTaskTakesTheFirstFreeSlotOrSaysWhyNot) {
    // A slot of 0 goes with the messages for a refused task. The texts are checked in the order
    // file type, source, target, so the first case, with all three empty, names the file type.
    // Where From and To are there without FileType, slot 1 counts as free: the old keys are
    // rewritten in place and FileType is added after them.
    const AddCase cases[] = {
        {"empty file type first", std::nullopt, "", "", "", msg::EmptyFile, 0, std::nullopt},
        {"then the source", std::nullopt, "*.*", "", "/to", msg::EmptyFrom, 0, std::nullopt},
        {"then the target", std::nullopt, "*.*", "/from", "", msg::EmptyTo, 0, std::nullopt},
        {"no file yet", std::nullopt, "*.MOV", "/a b", " /c ", msg::SaveResultTask, 1,
         testing::NewFileText("[Task1]\nFileType=*.MOV\nFrom=/a b\nTo=\" /c \"\n")},
        {"an emptied slot is reused before higher ones",
         TakenSlots(1, 1) + "[Task2]\nFileType=\n" + TakenSlots(3, 3), "x", "/f", "/t", msg::SaveResultTask,
         2, TakenSlots(1, 1) + "[Task2]\nFileType=x\nFrom=/f\nTo=/t\n" + TakenSlots(3, 3)},
        {"only the file type tells a free slot", "[Task1]\nFrom=/old\nTo=/old\n", "x", "/f", "/t",
         msg::SaveResultTask, 1, "[Task1]\nFrom=/f\nTo=/t\nFileType=x\n"},
        {"slot ten", TakenSlots(1, 9), "x", "/f", "/t", msg::SaveResultTask, 10,
         TakenSlots(1, 9) + "[Task10]\nFileType=x\nFrom=/f\nTo=/t\n"},
        {"all twenty taken", TakenSlots(1, 20), "x", "/f", "/t", msg::AddTaskTip, 0, std::nullopt},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one directory, so the file of the case before has to go, or a case
        // without a settings file would start with one.
        fs::remove(Config());
        if (c.before)
            Put(*c.before);
        const AddTaskResult result = AddTask(folder, c.fileType, c.from, c.to);
        EXPECT_TRUE(result.message == c.message) << result.message.key;
        EXPECT_EQ(result.slot, c.slot);
        // A refused task must leave the file byte for byte as it was, and must not create one
        // where there was none.
        if (c.after)
            EXPECT_EQ(Get(), *c.after);
        else if (c.before)
            EXPECT_EQ(Get(), *c.before);
        else
            EXPECT_FALSE(fs::exists(Config()));
    }
}

TEST_F(SettingsRulesTest, FailedWritesAreNotReportedAsSaved) {
    Block();
    // The unreadable file makes slot 1 look free; its writes fail.
    const AddTaskResult added = AddTask(folder, "*.*", "/f", "/t");
    EXPECT_TRUE(added.message == msg::SaveFailed);
    EXPECT_EQ(added.slot, 0);
    EXPECT_TRUE(CleanAllTasks(folder) == msg::CleanFailed);
    EXPECT_TRUE(SaveInterval(folder, "01", "02", "03") == msg::SaveFailed);
    EXPECT_TRUE(fs::is_empty(Config()));
}

TEST_F(SettingsRulesTest, CleanAllTasksEmptiesEverySlotAndKeepsTheRest) {
    Put("[Interval]\nHour=01\n" + TakenSlots(2, 3));
    EXPECT_TRUE(CleanAllTasks(folder) == msg::CleanResult);
    std::string expected = "[Interval]\nHour=01\n";
    for (int slot = 2; slot <= 3; ++slot)
        expected += "[Task" + std::to_string(slot) + "]\nFileType=\nFrom=\nTo=\n";
    // Sections that were not there are appended in slot order behind the old ones, so Task1 comes
    // after Task3: 18 new sections, 1 and 4 to 20.
    std::string added;
    for (int slot = 1; slot <= 20; ++slot) {
        if (slot != 2 && slot != 3)
            added += "[Task" + std::to_string(slot) + "]\nFileType=\nFrom=\nTo=\n";
    }
    EXPECT_EQ(Get(), expected + added);
    // Every slot is free again, the first one first.
    EXPECT_EQ(AddTask(folder, "x", "/f", "/t").slot, 1);
}

TEST_F(SettingsRulesTest, IntervalReadsWithItsDefaultsAndSavesTheTextsAsGiven) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
        std::int32_t hour, minute, second;
    };
    // Missing values read as 0, 10 and 0. Section and key names match without regard to case, a
    // leading blank is allowed and $10 is hexadecimal, hence 16. Reading does not limit the range:
    // 49 and 60 come back unchanged.
    const Case cases[] = {
        {"no file", std::nullopt, 0, 10, 0},
        {"no section", "[Other]\nHour=5\n", 0, 10, 0},
        {"stored", "[Interval]\nHour=02\nMinute=30\nSecond=45\n", 2, 30, 45},
        {"any number the conversion takes", "[interval]\nhour= 7\nminute=$10\nsecond=-1\n", 7, 16, -1},
        {"out of the lists' range", "[Interval]\nHour=49\nMinute=60\n", 49, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Config());
        if (c.file)
            Put(*c.file);
        const StoredInterval interval = ReadInterval(folder);
        EXPECT_EQ(interval.hour, c.hour);
        EXPECT_EQ(interval.minute, c.minute);
        EXPECT_EQ(interval.second, c.second);
    }

    fs::remove(Config());
    // The empty minute is stored as a key with no value. That differs from a missing key, which
    // reads as the default 10; the next test shows an empty value raising the error.
    EXPECT_TRUE(SaveInterval(folder, "01", "", "59") == msg::SaveResultInterval);
    EXPECT_EQ(Get(), testing::NewFileText("[Interval]\nHour=01\nMinute=\nSecond=59\n"));
}

TEST_F(SettingsRulesTest, AStoredValueThatIsNoNumberRaisesTheConversionError) {
    struct Case {
        const char* file;
        const char* message;
    };
    // Hour is converted before Minute, so the first case reports ten and not x. The doubled quotes
    // are part of the expected text.
    const Case cases[] = {
        {"[Interval]\nHour=ten\nMinute=x\n", "''ten'' is not a valid integer value"},
        {"[Interval]\nMinute=\n", "'''' is not a valid integer value"},
        {"[Interval]\nSecond=1.5\n", "''1.5'' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        Put(c.file);
        try {
            ReadInterval(folder);
            // Without this line a read that raised nothing would skip the catch block and the case
            // would pass.
            ADD_FAILURE() << "no error for " << c.file;
        } catch (const ConversionError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

} // namespace
} // namespace tesselmo
