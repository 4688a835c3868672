// The interval dialog and the task list dialog, driven as a user would, over a settings
// file in a temporary current directory.

#include "GuiFixture.h"
#include "settings/IntervalDialog.h"
#include "settings/TaskListDialog.h"
#include "support/TaskSlots.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <iterator>
#include <optional>

namespace tesselmo::testing {
namespace {

namespace fs = std::filesystem;

// BlockConfig puts a directory where the settings file belongs, so the name must still be free:
// the tests call it before anything has been saved.
class SettingsDialogTest : public InWorkDirTest {
protected:
    // Makes the settings file impossible to write, even for root.
    void BlockConfig() const { fs::create_directory(Config()); }
};

// Both dialogs' status lines start with their three blanks, which stay through a showing
// in a language that does not name them; a language file that does sets them.
TEST_F(SettingsDialogTest, StatusLinesStartWithThreeBlanks) {
    WriteLanguage("Without.ini", "[Translations]\nbtnSave.Caption=Sichern\n");
    WriteLanguage("With.ini", "[Translations]\nlblMsg.Caption=bereit\n");
    CreateMain();
    IntervalDialog interval(*context);
    TaskListDialog addTask(*context);
    // The casts give both pointers one common type, which the braced list needs.
    for (QWidget* dialog : {static_cast<QWidget*>(&interval), static_cast<QWidget*>(&addTask)}) {
        const std::string name = dialog->objectName().toStdString();
        auto* status = Find<QLabel>(*dialog, "lblMsg");
        EXPECT_EQ(status->text(), "   ") << name;
        // A dialog takes up the language when it is shown, so it is hidden between the two
        // choices. "Without" goes first, while the label still holds the text it was built with.
        ChooseLanguage("Without");
        dialog->show();
        EXPECT_EQ(status->text(), "   ") << name;
        dialog->hide();
        ChooseLanguage("With");
        dialog->show();
        EXPECT_EQ(status->text(), "bereit") << name;
        dialog->hide();
    }
}

// ---- The interval dialog ----

struct StoredInterval {
    // This also becomes the end of the test's name, so it must be unique and may hold only
    // letters, digits and underscores.
    const char* name;
    std::optional<std::string> file; // nothing: no settings file
    QString hour, minute, second;    // the lists' texts; empty when nothing is selected
    QString error;                   // the error box's text, if any
};

class IntervalCreationTest : public SettingsDialogTest,
                             public ::testing::WithParamInterface<StoredInterval> {};

TEST_P(IntervalCreationTest, SelectsTheStoredInterval) {
    const StoredInterval& c = GetParam();
    // The file must be in place before the dialog is built, because the constructor is what reads
    // the interval.
    if (c.file)
        PutConfig(*c.file);
    IntervalDialog dialog(*context);

    auto* hour = Find<QComboBox>(dialog, "cbHour");
    auto* minute = Find<QComboBox>(dialog, "cbMinute");
    auto* second = Find<QComboBox>(dialog, "cbSecond");
    // The lists are filled whatever the file holds.
    ASSERT_EQ(hour->count(), 49);
    // In all three lists the index equals the value, written with two digits. The hours run from
    // 00 to 48 inclusive, hence 49 entries; minutes and seconds stop at 59.
    EXPECT_EQ(hour->itemText(48), "48");
    ASSERT_EQ(minute->count(), 60);
    EXPECT_EQ(minute->itemText(7), "07");
    ASSERT_EQ(second->count(), 60);
    EXPECT_EQ(second->itemText(59), "59");

    EXPECT_EQ(hour->currentText(), c.hour);
    EXPECT_EQ(minute->currentText(), c.minute);
    EXPECT_EQ(second->currentText(), c.second);
    if (c.error.isEmpty()) {
        EXPECT_TRUE(errors.empty());
    } else {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], c.error);
        EXPECT_EQ(errorTitles[0], QCoreApplication::applicationName());
        // One bad value leaves all three lists without a selection; the index of -1 confirms that
        // for the hour.
        EXPECT_EQ(hour->currentIndex(), -1);
    }
    EXPECT_EQ(fs::exists(Config()), c.file.has_value()) << "creation never creates the file";
}

// A missing key gets its default, as with no file at all: 00, 10 and 00. A number outside its
// list, such as hour 49, minute 60 or hour -1, selects nothing there, raises no error and leaves
// the other lists alone. Numbers need not be stored in two digits: 3 selects "03", and " 0x10" is
// read as hexadecimal 16. A text that is no number raises one error and clears all three, even
// when the other two are good. A key with an empty value counts as such a text, not as missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalCreationTest,
    ::testing::Values(
        StoredInterval{"NoFile", std::nullopt, "00", "10", "00", ""},
        StoredInterval{"LastHour", "[Interval]\nHour=48\nMinute=59\nSecond=07\n", "48", "59", "07", ""},
        StoredInterval{"HourOutOfRange", "[Interval]\nHour=49\nMinute=60\nSecond=3\n", "", "", "03", ""},
        StoredInterval{"NegativeSelectsNothing", "[Interval]\nHour=-1\n", "", "10", "00", ""},
        StoredInterval{"TakenAsANumber", "[Interval]\nMinute=5\nHour= 0x10\n", "16", "05", "00", ""},
        StoredInterval{"NotANumber", "[Interval]\nHour=abc\nMinute=1\nSecond=2\n", "", "", "",
                       "''abc'' is not a valid integer value."},
        StoredInterval{"EmptyIsNotANumber", "[Interval]\nHour=01\nMinute=\nSecond=2\n", "", "", "",
                       "'''' is not a valid integer value."}),
    [](const ::testing::TestParamInfo<StoredInterval>& info) { return std::string(info.param.name); });

TEST_F(SettingsDialogTest, IntervalErrorAtCreationLetsStartUpGoOn) {
    PutConfig("[Interval]\nSecond=x\n");
    MainWindow& mainWindow = CreateMain();
    IntervalDialog interval(*context);
    TaskListDialog addTask(*context);
    // Exactly one error is expected: of the three windows, the interval dialog alone reports the
    // bad second, and building the other two adds nothing.
    EXPECT_EQ(errors, std::vector<QString>{"''x'' is not a valid integer value."});
    mainWindow.show();
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_FALSE(interval.isVisible());
    EXPECT_FALSE(addTask.isVisible());
}

TEST_F(SettingsDialogTest, IntervalSaveStoresTheSelection) {
    // One key of three is there beforehand, so saving has to replace Hour in its place and add the
    // other two behind it, with the comment line untouched.
    PutConfig("; kept\n[Interval]\nHour=01\n");
    IntervalDialog dialog(*context);
    dialog.show();
    // The index is the value itself, so 3 is stored as "03".
    Find<QComboBox>(dialog, "cbHour")->setCurrentIndex(3);
    Find<QComboBox>(dialog, "cbMinute")->setCurrentIndex(4);
    Find<QComboBox>(dialog, "cbSecond")->setCurrentIndex(59);
    now = {14, 3, 7};
    Click(dialog, "btnSave");
    EXPECT_EQ(GetConfig(), "; kept\n[Interval]\nHour=03\nMinute=04\nSecond=59\n");
    EXPECT_EQ(Find<QLabel>(dialog, "lblMsg")->text(), "14:03:07  Save successfully!");
}

TEST_F(SettingsDialogTest, IntervalSaveWithoutSelectionStoresEmptyValues) {
    PutConfig("[Interval]\nHour=abc\n");
    IntervalDialog dialog(*context);
    dialog.show();
    // The bad hour has left the lists without a selection. Saving writes their current texts,
    // which are then empty, so the old "abc" is overwritten too.
    Click(dialog, "btnSave");
    EXPECT_EQ(GetConfig(), "[Interval]\nHour=\nMinute=\nSecond=\n");
}

TEST_F(SettingsDialogTest, IntervalSaveThatCannotWriteSaysSo) {
    BlockConfig();
    IntervalDialog dialog(*context);
    errors.clear(); // the unreadable file reads as the empty text, which is not a number
    dialog.show();
    Click(dialog, "btnSave");
    EXPECT_EQ(Find<QLabel>(dialog, "lblMsg")->text(), "09:05:07  Save failed!");
    // A failed save must leave what stands in the file's place as it was, here the directory.
    EXPECT_TRUE(fs::is_directory(Config()));
}

TEST_F(SettingsDialogTest, IntervalSpeaksTheLanguageOfTheMainWindowWhenShown) {
    WriteLanguage("Deutsch.ini",
                  "[Translations]\nFrmInterval.Caption=Intervall\nbtnSave.Caption=Speichern\n"
                  "btnSave.Hint=Speichert\ncbHour.Caption=x\n[Messages]\nSaveResult=Gespeichert!\n");
    IntervalDialog dialog(*context);
    ChooseLanguage("Deutsch");
    // Until it is shown, the dialog keeps its own texts and messages.
    Click(dialog, "btnSave");
    EXPECT_EQ(Find<QLabel>(dialog, "lblMsg")->text(), "09:05:07  Save successfully!");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Intervall");
    EXPECT_EQ(Find<QPushButton>(dialog, "btnSave")->text(), "Speichern");
    EXPECT_EQ(UnshownHint(dialog, "btnSave"), "Speichert");
    // The language file names a caption for this list too, but the selected text is the user's
    // data and must not be replaced by it.
    EXPECT_EQ(Find<QComboBox>(dialog, "cbHour")->currentText(), "00");
    Click(dialog, "btnSave");
    // The language file's text has no leading blanks, so the two after the time are added by the
    // dialog.
    EXPECT_EQ(Find<QLabel>(dialog, "lblMsg")->text(), "09:05:07  Gespeichert!");
}

// ---- The task list dialog ----

class AddTaskTest : public SettingsDialogTest {
protected:
    // Calling this again replaces the dialog; the new one is built before the old one is
    // destroyed. Until it has been called, `dialog` is null and the helpers below must not be
    // used.
    TaskListDialog& Open() {
        dialog = std::make_unique<TaskListDialog>(*context);
        dialog->show();
        return *dialog;
    }

    // setEditText puts in free text without choosing a list entry, so file types that are not in
    // the list can be tried too.
    void Fill(const QString& fileType, const QString& from, const QString& to) {
        Find<QComboBox>(*dialog, "cbFileType")->setEditText(fileType);
        Find<QLineEdit>(*dialog, "edFrom")->setText(from);
        Find<QLineEdit>(*dialog, "edTo")->setText(to);
    }

    QString Message() { return Find<QLabel>(*dialog, "lblMsg")->text(); }

    // The dialog was built on `context`, so it is destroyed before the base class takes its own
    // state down.
    void TearDown() override {
        dialog.reset();
        SettingsDialogTest::TearDown();
    }

    std::unique_ptr<TaskListDialog> dialog;
};

TEST_F(AddTaskTest, StartsWithTheFileTypes) {
    Open();
    auto* fileType = Find<QComboBox>(*dialog, "cbFileType");
    ASSERT_EQ(fileType->count(), 13);
    EXPECT_EQ(fileType->itemText(7), "*.RMVB");
    EXPECT_EQ(fileType->itemText(12), "*.ZIP");
    EXPECT_EQ(fileType->currentText(), "*.*");
    EXPECT_TRUE(fileType->isEditable());
    // Building and showing the dialog writes nothing; the file comes into being with the first
    // save.
    EXPECT_FALSE(fs::exists(Config()));
}

TEST_F(AddTaskTest, AddIntoSlotOneCreatesTheFile) {
    Open();
    // Three blanks are not an empty source, so the check for missing fields lets them through. In
    // the file they stand in quotes, which keep them.
    Fill("*.mkv", "   ", "/dst");
    now = {9, 15, 42};
    Click(*dialog, "btnAddTask");
    // A typed file type and a source of blanks only are stored as they are.
    EXPECT_EQ(GetConfig(), NativeLines("[Task1]\nFileType=*.mkv\nFrom=\"   \"\nTo=/dst\n"));
    EXPECT_EQ(Message(), "09:15:42  Task 1   Save successfully!");
    // The fields keep their contents.
    EXPECT_EQ(Find<QLineEdit>(*dialog, "edTo")->text(), "/dst");
}

TEST_F(AddTaskTest, AddReusesAnEmptiedSlot) {
    // Slot 2 still has a source but neither a file type nor a target, and that counts as free. The
    // add goes there and not behind slot 3, and it overwrites the old source as well.
    const std::string before = TakenSlots(1, 1) + "[Task2]\nFileType=\nFrom=/old\nTo=\n" + TakenSlots(3, 3);
    PutConfig(before);
    Open();
    Fill("*.ZIP", "/from", "/to");
    Click(*dialog, "btnAddTask");
    EXPECT_EQ(GetConfig(),
              TakenSlots(1, 1) + "[Task2]\nFileType=*.ZIP\nFrom=/from\nTo=/to\n" + TakenSlots(3, 3));
    EXPECT_EQ(Message(), "09:05:07  Task 2   Save successfully!");
}

TEST_F(AddTaskTest, TheSlotNumberStandsOutsideTheText) {
    // The quoted blank belongs to the text. The dialog puts two blanks after the slot number, so
    // three stand before the word.
    WriteLanguage("Deutsch.ini", "[Messages]\nSaveResult=\" Gespeichert!\"\n");
    // With 9 slots taken the next is 10, and with 19 it is 20, the last one there is. Both numbers
    // have two digits, which a text with a fixed place for the number would have to allow for.
    for (const auto& [taken, expected] : std::vector<std::pair<int, QString>>{
             {9, "09:05:07  Task 10   Gespeichert!"}, {19, "09:05:07  Task 20   Gespeichert!"}}) {
        PutConfig(TakenSlots(1, taken));
        Open();
        ChooseLanguage("Deutsch");
        // Open has already shown the dialog in the earlier language, so it must be shown again to
        // take up the new one.
        dialog->hide();
        dialog->show();
        Fill("*.*", "/a", "/b");
        Click(*dialog, "btnAddTask");
        EXPECT_EQ(Message(), expected);
        EXPECT_EQ(GetConfig(), TakenSlots(1, taken) + "[Task" + std::to_string(taken + 1) +
                                   "]\nFileType=*.*\nFrom=/a\nTo=/b\n");
    }
}

TEST_F(AddTaskTest, AtMostTwentyTasks) {
    PutConfig(TakenSlots(1, 20));
    Open();
    Fill("*.*", "/a", "/b");
    Click(*dialog, "btnAddTask");
    EXPECT_EQ(Message(), "09:05:07 Most can only add 20 tasks!");
    // The refused task must not overwrite a slot or start a 21st, so the file is compared as a
    // whole.
    EXPECT_EQ(GetConfig(), TakenSlots(1, 20));
}

TEST_F(AddTaskTest, EmptyFieldsAreRefusedInTheirOrder) {
    struct Case {
        QString fileType, from, to, message;
    };
    Open();
    // The fields are checked in the order file type, source, target, and the first empty one is
    // reported. The last case has both folders filled, so its message comes from the file type
    // alone.
    for (const Case& c : {Case{"", "", "", "09:05:07 Please input file type or file name!"},
                          Case{"*.*", "", "", "09:05:07 Please select the source directory!"},
                          Case{"*.*", "/a", "", "09:05:07 Please select a target directory!"},
                          Case{"", "/a", "/b", "09:05:07 Please input file type or file name!"}}) {
        Fill(c.fileType, c.from, c.to);
        Click(*dialog, "btnAddTask");
        EXPECT_EQ(Message(), c.message);
    }
    // None of the four refusals may have written anything, not even an empty file.
    EXPECT_FALSE(fs::exists(Config()));
}

TEST_F(AddTaskTest, CleanAllTaskEmptiesEverySlot) {
    PutConfig("; mine\n[Interval]\nHour=01\n" + TakenSlots(1, 3));
    Open();
    Fill("*.AVI", "/a", "/b");
    Click(*dialog, "btnClean");
    std::string expected = "; mine\n[Interval]\nHour=01\n";
    // Cleaning writes all 20 sections, including 4 to 20, which were not in the file before. The
    // sections stay with empty values, and what stands before them is kept.
    for (int n = 1; n <= 20; ++n)
        expected += "[Task" + std::to_string(n) + "]\nFileType=\nFrom=\nTo=\n";
    EXPECT_EQ(GetConfig(), expected);
    EXPECT_EQ(Message(), "09:05:07 Clean All Task successfully!");
    EXPECT_EQ(Find<QComboBox>(*dialog, "cbFileType")->currentText(), "*.AVI");

    // The emptied slots count as free again, so the next task goes into slot 1. The fields were
    // not cleared, so there is no need to fill them in again.
    Click(*dialog, "btnAddTask");
    EXPECT_EQ(Message(), "09:05:07  Task 1   Save successfully!");
}

TEST_F(AddTaskTest, WritesThatFailAreReported) {
    BlockConfig();
    Open();
    Fill("*.*", "/a", "/b");
    Click(*dialog, "btnAddTask");
    // A failed save names no slot number, unlike a successful one.
    EXPECT_EQ(Message(), "09:05:07 Save failed!");
    Click(*dialog, "btnClean");
    EXPECT_EQ(Message(), "09:05:07 Clean All Task failed!");
    EXPECT_TRUE(fs::is_directory(Config()));
    // The directory must still be empty too, so the failed writes have left no file behind in it.
    EXPECT_TRUE(fs::is_empty(Config()));
}

TEST_F(AddTaskTest, AMouseClickInAFolderBoxOpensThePicker) {
    std::vector<QString> titles;
    // The picker reads this variable by reference at each call, so changing it later changes what
    // the next click gets.
    std::optional<QString> answer = "/picked/folder";
    context->pickFolder = [&](const QString& title) {
        titles.push_back(title);
        return answer;
    };
    Open();
    auto* from = Find<QLineEdit>(*dialog, "edFrom");
    auto* to = Find<QLineEdit>(*dialog, "edTo");
    from->setText("/typed");

    // Moving in with the keyboard or typing opens nothing; nor does anything but a left
    // press and release both on the box.
    from->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(to, "/x");
    QTest::mouseClick(from, Qt::RightButton);
    // Here the release comes without a press on the box; the next two lines press inside and
    // release outside. Half a click must not open the picker either way.
    QTest::mouseRelease(from, Qt::LeftButton);
    QTest::mousePress(from, Qt::LeftButton);
    QTest::mouseRelease(from, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_TRUE(titles.empty());

    QTest::mouseClick(from, Qt::LeftButton);
    EXPECT_EQ(from->text(), "/picked/folder");
    // From here on the picker returns nothing, as when the user cancels it.
    answer.reset();
    QTest::mouseClick(to, Qt::LeftButton);
    EXPECT_EQ(to->text(), "/x") << "a cancelled picker changes nothing";
    // Each left click has opened the picker once, and the title tells which of the two boxes
    // asked.
    EXPECT_EQ(titles, (std::vector<QString>{"选择源文件目录", "选择目标目录"}));
}

TEST_F(AddTaskTest, SpeaksTheLanguageOfTheMainWindowWhenShown) {
    WriteLanguage("Deutsch.ini", "[Translations]\nFrmAddTask.Caption=Aufgabe\nlblFrom.Caption=Von:\n"
                                 "btnClean.Caption=Leeren\nbtnClean.Hint=Alle leeren\n"
                                 "[Messages]\nEmptyTo=Ziel fehlt!\nSaveFailed=Fehler!\n");
    Open();
    ChooseLanguage("Deutsch");
    Fill("*.*", "/a", "");
    Click(*dialog, "btnAddTask");
    // The language was chosen while the dialog was open, so the message still comes in the earlier
    // one.
    EXPECT_EQ(Message(), "09:05:07 Please select a target directory!");
    dialog->hide();
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), "Aufgabe");
    EXPECT_EQ(Find<QLabel>(*dialog, "lblFrom")->text(), "Von:");
    EXPECT_EQ(Find<QPushButton>(*dialog, "btnClean")->text(), "Leeren");
    EXPECT_EQ(UnshownHint(*dialog, "btnClean"), "Alle leeren");
    Click(*dialog, "btnAddTask");
    // This message also shows that the file type and the source outlived hiding and showing;
    // otherwise an earlier check would have answered first.
    EXPECT_EQ(Message(), "09:05:07 Ziel fehlt!");
    // No add has succeeded so far, so the settings file does not exist yet and its name is free
    // for the directory.
    BlockConfig();
    Fill("*.*", "/a", "/b");
    Click(*dialog, "btnAddTask");
    EXPECT_EQ(Message(), "09:05:07 Fehler!");
}

} // namespace
} // namespace tesselmo::testing
