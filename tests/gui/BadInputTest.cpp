// Input from outside the program at its worst: broken, huge or oddly named language files,
// a settings file that is a folder, binary or enormous, and a list of names that the file
// system refuses. Each gives its documented result, says so where a message is due,
// and touches nothing else.

#include "GuiFixture.h"

#include "lang/Messages.h"
#include "platform/TextEncoding.h"
#include "settings/AddTaskFrm.h"
#include "settings/IntervalFrm.h"
#include "ui/MenuText.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <iterator>
#include <random>

namespace tesselmo::testing {
namespace {

namespace fs = std::filesystem;

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

class BadInputTest : public GuiTest {};

struct LanguageCase {
    const char* what;
    std::string fileName; // as it lies beside the executable
    QString language;     // as the menu offers it
    std::string bytes;    // the file's content; ignored for a folder
    bool folder = false;
    QString prefixCaption; // lblPrefix after choosing it
    QString message;       // the empty-count message after choosing it
};

TEST_F(BadInputTest, BrokenLanguageFilesLeaveTheTextsAsTheyAre) {
    const QString builtinPrefix = "Prefix:";
    const QString builtinMessage = "09:05:07 Number of Folder To Create is Empty!";
    const std::string readable =
        "[Translations]\nlblPrefix.Caption=Vorsilbe:\n[Messages]\nNumberOfFolder=Leer!\n";

    std::string huge = "[Filler]\n";
    while (huge.size() < 24u * 1024 * 1024)
        huge += "key" + std::to_string(huge.size()) + "=some filler text that nobody reads\n";
    huge += readable;

    std::vector<LanguageCase> cases = {
        {"empty", "Empty.ini", "Empty", "", false, builtinPrefix, builtinMessage},
        {"binary", "Binary.ini", "Binary", RandomBytes(64 * 1024, 7), false, builtinPrefix, builtinMessage},
        {"only NUL bytes", "Zeros.ini", "Zeros", std::string(4096, '\0'), false, builtinPrefix,
         builtinMessage},
        {"huge", "Huge.ini", "Huge", huge, false, "Vorsilbe:", "09:05:07 Leer!"},
        {"truncated UTF-16", "Cut.ini", "Cut", text::Encode(readable, text::Encoding::Utf16LE) + "\x5B",
         false, "Vorsilbe:", "09:05:07 Leer!"},
        {"a folder named like a language file", "Folder.ini", "Folder", "", true, builtinPrefix,
         builtinMessage},
        {"characters menus treat specially", "A&B <b>x<i>\t[1] %1 \\.ini", "A&B <b>x<i>\t[1] %1 \\", readable,
         false, "Vorsilbe:", "09:05:07 Leer!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.folder)
            fs::create_directory(ToPath(langDir.path()) / c.fileName);
        else
            WriteLanguage(c.fileName, c.bytes);

        CreateMain();
        QAction* item = LanguageItem(c.language);
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(main->Language(), c.language.toStdString());
        EXPECT_EQ(Find<QLabel>(*main, "lblPrefix")->text(), c.prefixCaption);
        EXPECT_EQ(main->windowTitle(), "Tesselmo");

        Find<QLineEdit>(*main, "edNumber")->clear();
        Click(*main, "btnPreview");
        EXPECT_EQ(StatusText(), c.message);
        EXPECT_TRUE(errors.empty());

        // The language folder is only ever read.
        if (!c.folder) {
            EXPECT_EQ(ReadAll(ToPath(langDir.path()) / PathFromUtf8(c.fileName)), c.bytes);
        }
        main.reset();
        fs::remove_all(ToPath(langDir.path()) / c.fileName);
    }
}

class BadSettingsTest : public InWorkDirTest {};

TEST_F(BadSettingsTest, ASettingsFileThatIsAFolderIsReportedAndLeftAlone) {
    fs::create_directory(Config());
    fs::create_directory(Config() / "inside");
    TFrmInterval interval(*context);
    // A folder cannot be read: the stored hour reads as the empty text, which is no number.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'''' is not a valid integer value.");

    interval.show();
    Find<QComboBox>(interval, "cbHour")->setCurrentIndex(1);
    Click(interval, "btnSave");
    EXPECT_EQ(Find<QLabel>(interval, "lblMsg")->text(), "09:05:07  Save failed!");

    TFrmAddTask task(*context);
    task.show();
    Find<QLineEdit>(task, "edFrom")->setText("/a");
    Find<QLineEdit>(task, "edTo")->setText("/b");
    Click(task, "btnAddTask");
    EXPECT_EQ(Find<QLabel>(task, "lblMsg")->text(), "09:05:07 Save failed!");
    Click(task, "btnClean");
    EXPECT_EQ(Find<QLabel>(task, "lblMsg")->text(), "09:05:07 Clean All Task failed!");

    EXPECT_TRUE(fs::is_directory(Config() / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(Config()), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(ToPath(workDir.path())), fs::directory_iterator()), 1);
}

TEST_F(BadSettingsTest, ABinarySettingsFileKeepsItsBytesAroundWhatIsWritten) {
    const std::string bytes = RandomBytes(32 * 1024, 11);
    std::ofstream(Config(), std::ios::binary) << bytes;
    TFrmInterval interval(*context);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Find<QComboBox>(interval, "cbMinute")->currentText(), "10");

    interval.show();
    Click(interval, "btnSave");
    const QString status = Find<QLabel>(interval, "lblMsg")->text();
    const std::string after = ReadAll(Config());
    if (status == "09:05:07  Save successfully!") {
        // Everything that was there is still there, in front of the new section.
        EXPECT_EQ(after.substr(0, bytes.size()), bytes);
        EXPECT_NE(after.find("[Interval]"), std::string::npos);
    } else {
        EXPECT_EQ(status, "09:05:07  Save failed!");
        EXPECT_EQ(after, bytes);
    }
}

TEST_F(BadSettingsTest, TenThousandSectionsAreReadAndKeptAsTheyAre) {
    std::string content;
    for (int n = 1; n <= 10000; ++n)
        content += "[Section" + std::to_string(n) + "]\nkey=value " + std::to_string(n) + "\n";
    content += "[Interval]\nHour=12\nMinute=34\nSecond=56\n";
    for (int n = 10001; n <= 20000; ++n)
        content += "[Section" + std::to_string(n) + "]\nkey=value\n";
    std::ofstream(Config(), std::ios::binary) << content;

    TFrmInterval interval(*context);
    EXPECT_EQ(Find<QComboBox>(interval, "cbHour")->currentText(), "12");
    EXPECT_EQ(Find<QComboBox>(interval, "cbSecond")->currentText(), "56");

    TFrmAddTask task(*context);
    task.show();
    Find<QLineEdit>(task, "edFrom")->setText("/a");
    Find<QLineEdit>(task, "edTo")->setText("/b");
    Click(task, "btnAddTask");
    EXPECT_EQ(Find<QLabel>(task, "lblMsg")->text(), "09:05:07  Task 1   Save successfully!");
    const std::string after = ReadAll(Config());
    EXPECT_EQ(after.substr(0, content.size()), content);
    EXPECT_EQ(after.substr(content.size()), "[Task1]\nFileType=*.*\nFrom=/a\nTo=/b\n");
}

TEST_F(BadInputTest, AHundredThousandRefusedNamesAreCountedAndNothingElseIsTouched) {
    QTemporaryDir target;
    const fs::path root = ToPath(target.path());
    fs::create_directory(root / "keep");
    std::ofstream(root / "keep" / "file.txt") << "data";
    std::ofstream(root / "note.txt") << "data";

    // A name over 255 bytes, and a name below a file: neither can be made.
    QString list;
    for (int i = 0; i < 100000; ++i)
        list += i % 2 ? QString(300, QChar(u'a' + i % 26)) + QString::number(i) + "\n"
                      : "note.txt/" + QString::number(i) + "\n";
    context->pickFolder = [&](const QString&) { return std::optional<QString>(target.path()); };
    CreateMain();
    Click(*main, "btnBrowse");
    Find<QPlainTextEdit>(*main, "memPreview")->setPlainText(list);

    Click(*main, "btnCreateFolders");
    EXPECT_EQ(StatusText(), "09:05:07  100000/100000 folders could not be created!");
    Click(*main, "btnUndo");
    // Nothing was there to remove, which is not a failure.
    EXPECT_EQ(StatusText(), "09:05:07    Folders has been Deleted!");

    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        entries.push_back(fs::relative(entry.path(), root).string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"keep", "keep/file.txt", "note.txt"}));
    EXPECT_EQ(ReadAll(root / "note.txt"), "data");
}

} // namespace
} // namespace tesselmo::testing
