// Input from outside the program at its worst: broken, huge or oddly named language files,
// a settings file that is a folder, binary or enormous, and a list of names that the file
// system refuses. Each gives its documented result, says so where a message is due,
// and touches nothing else.

#include "GuiFixture.h"
#include "support/TestPlatform.h"

#include "lang/LanguageFile.h"
#include "lang/Messages.h"
#include "text/TextEncoding.h"
#include "settings/IntervalDialog.h"
#include "settings/TaskListDialog.h"
#include "window/MenuText.h"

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
    QString prefixCaption;         // lblPrefix after choosing it
    QString message;               // the empty-count message after choosing it
    QString chosenStatus = "    "; // the status line right after choosing it
    std::uintmax_t sparseSize = 0; // when not 0, the file is made this large without content
};

TEST_F(BadInputTest, BrokenLanguageFilesLeaveTheTextsAsTheyAre) {
    const QString builtinPrefix = "Prefix:";
    const QString builtinMessage = "09:05:07 Number of Folder To Create is Empty!";
    const std::string readable =
        "[Translations]\nlblPrefix.Caption=Vorsilbe:\n[Messages]\nNumberOfFolder=Leer!\n";

    // Just within the size limit, with what it translates at its very end; and a little over.
    std::string big = "[Filler]\n";
    while (big.size() < MaxLanguageFileBytes - 4096)
        big += "key" + std::to_string(big.size()) + "=some filler text that nobody reads\n";
    big.resize(MaxLanguageFileBytes - readable.size() - 1, ';');
    big += "\n" + readable;
    ASSERT_EQ(big.size(), MaxLanguageFileBytes);
    const std::string tooBig = big + "\n";
    const QString refused = "09:05:07 The language file is larger than 16 MiB and was not read!";

    std::vector<LanguageCase> cases = {
        {"empty", "Empty.ini", "Empty", "", false, builtinPrefix, builtinMessage},
        {"binary", "Binary.ini", "Binary", RandomBytes(64 * 1024, 7), false, builtinPrefix, builtinMessage},
        {"only NUL bytes", "Zeros.ini", "Zeros", std::string(4096, '\0'), false, builtinPrefix,
         builtinMessage},
        {"as large as allowed", "Big.ini", "Big", big, false, "Vorsilbe:", "09:05:07 Leer!"},
        {"one byte too large", "Huge.ini", "Huge", tooBig, false, builtinPrefix, builtinMessage, refused},
        {"larger than memory", "Vast.ini", "Vast", "", false, builtinPrefix, builtinMessage, refused,
         VastFileSize},
        {"truncated UTF-16", "Cut.ini", "Cut", text::Encode(readable, text::Encoding::Utf16LE) + "\x5B",
         false, "Vorsilbe:", "09:05:07 Leer!"},
        {"a folder named like a language file", "Folder.ini", "Folder", "", true, builtinPrefix,
         builtinMessage},
#ifdef _WIN32
        // Without the markup, the tab and the backslash, which Windows keeps out of names.
        {"characters menus treat specially", "A&B &&x [1] %1 'q'.ini", "A&B &&x [1] %1 'q'", readable, false,
         "Vorsilbe:", "09:05:07 Leer!"},
#else
        {"characters menus treat specially", "A&B <b>x<i>\t[1] %1 \\.ini", "A&B <b>x<i>\t[1] %1 \\", readable,
         false, "Vorsilbe:", "09:05:07 Leer!"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.folder)
            fs::create_directory(ToPath(langDir.path()) / c.fileName);
        else
            WriteLanguage(c.fileName, c.bytes);
        if (c.sparseSize)
            fs::resize_file(ToPath(langDir.path()) / c.fileName, c.sparseSize);

        CreateMain();
        QAction* item = LanguageItem(c.language);
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(main->Language(), c.language.toStdString());
        EXPECT_EQ(StatusText(), c.chosenStatus);
        EXPECT_EQ(Find<QLabel>(*main, "lblPrefix")->text(), c.prefixCaption);
        EXPECT_EQ(main->windowTitle(), "Tesselmo");

        Find<QLineEdit>(*main, "edNumber")->clear();
        Click(*main, "btnPreview");
        EXPECT_EQ(StatusText(), c.message);
        EXPECT_TRUE(errors.empty());

        // The language folder is only ever read.
        if (!c.folder && !c.sparseSize) {
            EXPECT_EQ(ReadAll(ToPath(langDir.path()) / PathFromUtf8(c.fileName)), c.bytes);
        }
        main.reset();
        fs::remove_all(ToPath(langDir.path()) / c.fileName);
    }
}

TEST_F(BadInputTest, AnEnglishFileTooLargeToReadIsReportedAtStart) {
    WriteLanguage("English.ini", "[Translations]\nlblPrefix.Caption=Never read\n");
    fs::resize_file(ToPath(langDir.path()) / "English.ini", VastFileSize);
    CreateMain();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(StatusText(), "09:05:07 The language file is larger than 16 MiB and was not read!");
    EXPECT_EQ(Find<QLabel>(*main, "lblPrefix")->text(), "Prefix:");
    Find<QLineEdit>(*main, "edNumber")->clear();
    Click(*main, "btnPreview");
    EXPECT_EQ(StatusText(), "09:05:07 Number of Folder To Create is Empty!");
}

// A name that is no UTF-8 could be shown only with replacement characters, from which the
// file cannot be found again: such a file is not offered, and every item that is offered
// switches the language.
TEST_F(BadInputTest, LanguageFilesWhoseNamesAreNoUtf8AreNotOffered) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names are UTF-16: every name can be told in UTF-8 but one with "
                    "an unpaired surrogate, which the core's language list tests cover";
#endif
    const std::string readable = "[Translations]\nlblPrefix.Caption=Vorsilbe:\n";
    const fs::path folder = ToPath(langDir.path());
    const std::vector<std::string> names = {"Bad\xFF.ini", "\xC3(.ini", "\xED\xA0\x80.ini",
                                            "Good\xC3\xA9.ini"};
    for (const std::string& name : names)
        std::ofstream(folder / fs::path(name), std::ios::binary) << readable;
    CreateMain();
    const QList<QAction*> items = Find<QMenu>(*main, "Language")->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(ui::MenuCaption(*items[0]), QString::fromUtf8("Good\xC3\xA9"));
    items[0]->trigger();
    EXPECT_EQ(Find<QLabel>(*main, "lblPrefix")->text(), "Vorsilbe:");
    // Qt cannot name these files to remove them with the folder.
    for (const std::string& name : names)
        fs::remove(folder / fs::path(name));
}

class BadSettingsTest : public InWorkDirTest {
protected:
    // The two writes a user can make, Save of an interval and Add of a task, both reported
    // as failed.
    void ExpectSaveAndAddFail(IntervalDialog& interval, TaskListDialog& task, int hourIndex) {
        interval.show();
        Find<QComboBox>(interval, "cbHour")->setCurrentIndex(hourIndex);
        Click(interval, "btnSave");
        EXPECT_EQ(Find<QLabel>(interval, "lblMsg")->text(), "09:05:07  Save failed!");

        task.show();
        Find<QLineEdit>(task, "edFrom")->setText("/a");
        Find<QLineEdit>(task, "edTo")->setText("/b");
        Click(task, "btnAddTask");
        EXPECT_EQ(Find<QLabel>(task, "lblMsg")->text(), "09:05:07 Save failed!");
    }
};

TEST_F(BadSettingsTest, ASettingsFileThatIsAFolderIsReportedAndLeftAlone) {
    fs::create_directory(Config());
    fs::create_directory(Config() / "inside");
    IntervalDialog interval(*context);
    // A folder cannot be read: the stored hour reads as the empty text, which is no number.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'''' is not a valid integer value.");

    TaskListDialog task(*context);
    ExpectSaveAndAddFail(interval, task, 1);
    Click(task, "btnClean");
    EXPECT_EQ(Find<QLabel>(task, "lblMsg")->text(), "09:05:07 Clean All Task failed!");

    EXPECT_TRUE(fs::is_directory(Config() / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(Config()), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(ToPath(workDir.path())), fs::directory_iterator()), 1);
}

// Whoever runs the program, root included: a file without any write bit is not changed.
TEST_F(BadSettingsTest, AReadOnlySettingsFileIsReportedAndLeftAsItIs) {
    const std::string before = "[Interval]\nHour=01\nMinute=20\nSecond=30\n";
    std::ofstream(Config(), std::ios::binary) << before;
    fs::permissions(Config(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    CreateMain();
    IntervalDialog interval(*context);
    EXPECT_EQ(Find<QComboBox>(interval, "cbMinute")->currentText(), "20");
    TaskListDialog task(*context);
    ExpectSaveAndAddFail(interval, task, 5);

    EXPECT_EQ(ReadAll(Config()), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(ToPath(workDir.path())), fs::directory_iterator()), 1);
    fs::permissions(Config(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(BadSettingsTest, ABinarySettingsFileKeepsItsBytesAroundWhatIsWritten) {
    const std::string bytes = RandomBytes(32 * 1024, 11);
    std::ofstream(Config(), std::ios::binary) << bytes;
    IntervalDialog interval(*context);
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

    IntervalDialog interval(*context);
    EXPECT_EQ(Find<QComboBox>(interval, "cbHour")->currentText(), "12");
    EXPECT_EQ(Find<QComboBox>(interval, "cbSecond")->currentText(), "56");

    TaskListDialog task(*context);
    task.show();
    Find<QLineEdit>(task, "edFrom")->setText("/a");
    Find<QLineEdit>(task, "edTo")->setText("/b");
    Click(task, "btnAddTask");
    EXPECT_EQ(Find<QLabel>(task, "lblMsg")->text(), "09:05:07  Task 1   Save successfully!");
    const std::string after = ReadAll(Config());
    EXPECT_EQ(after.substr(0, content.size()), content);
    EXPECT_EQ(after.substr(content.size()), "[Task1]\nFileType=*.*\nFrom=/a\nTo=/b\n");
}

TEST_F(BadInputTest, APreviewTooLargeForItsLimitLeavesTheListEmpty) {
    struct Case {
        const char* what;
        QString prefix;
        QString count;
    };
    const Case cases[] = {
        {"a million names behind 10,000 characters", QString(10000, u'x'), "1000000"},
        {"a million names behind 1,000 characters", QString(1000, u'x'), "1000000"},
        {"half a million names behind 200 characters", QString(200, u'x'), "500000"},
    };
    CreateMain();
    auto* list = Find<QPlainTextEdit>(*main, "memPreview");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->setPlainText("typed\nby hand");
        Find<QLineEdit>(*main, "edPrefix")->setText(c.prefix);
        Find<QLineEdit>(*main, "edNumber")->setText(c.count);
        Click(*main, "btnPreview");
        EXPECT_EQ(StatusText(), "09:05:07 The folder names would take more than 64 MiB of text!");
        EXPECT_EQ(list->toPlainText(), "");
        EXPECT_TRUE(errors.empty());
    }
}

// The list names folders outside the target, the target itself, or folders that hold
// something: Create and Undo stay inside the target, never remove it, and say what they
// did not do. The target is "target" in a temporary folder that has neighbours beside it.
TEST_F(BadInputTest, ListsThatReachOutOfTheTargetOrHoldFilesAreReportedAndTouchNothingElse) {
    struct Case {
        const char* what;
        // Below the root: folders ("name/"), files ("name=content"), or links to a folder
        // ("name->folder", the folder given from the root).
        std::vector<std::string> before;
        QString list;
        const char* command;
        QString status;
        std::vector<std::string> after; // everything below the root afterwards
    };
    const std::vector<Case> cases = {
        {"Create of lines climbing out",
         {"target/", "outside/"},
         "..\n../x\na/../../x\n../outside/x\n../target/y\nok\n",
         "btnCreateFolders",
         "09:05:07  5/6 folders could not be created!",
         {"outside", "target", "target/ok"}},
        {"Undo of lines climbing out",
         {"target/", "outside/x/", "x/"},
         "../outside/x\n..\n../x\n",
         "btnUndo",
         "09:05:07  3/3 folders could not be deleted!",
         {"outside", "outside/x", "target", "x"}},
        {"Undo of lines naming the target, once it is empty",
         {"target/one/"},
         "one\n\n.\n./\n",
         "btnUndo",
         "09:05:07    Folders has been Deleted!",
         {"target"}},
        {"Create of lines whose \"..\" would stay inside by their names",
         {"target/"},
         "a/..\na/../b\nok\n",
         "btnCreateFolders",
         "09:05:07  2/3 folders could not be created!",
         {"target", "target/ok"}},
        {"Undo of \"a/..\" leaves a, as Create of it would not make it",
         {"target/a/"},
         "a/..\n",
         "btnUndo",
         "09:05:07  1/1 folders could not be deleted!",
         {"target", "target/a"}},
        {"Create through a link inside the target and up again",
         {"elsewhere/deep/", "target/lnk->elsewhere/deep"},
         "lnk/../escaped\nlnk/made\n",
         "btnCreateFolders",
         "09:05:07  1/2 folders could not be created!",
         {"elsewhere", "elsewhere/deep", "elsewhere/deep/made", "target", "target/lnk"}},
        {"Undo through a link inside the target and up again",
         {"elsewhere/deep/", "elsewhere/escaped/", "target/lnk->elsewhere/deep"},
         "lnk/../escaped\n",
         "btnUndo",
         "09:05:07  1/1 folders could not be deleted!",
         {"elsewhere", "elsewhere/deep", "elsewhere/escaped", "target", "target/lnk"}},
        {"Undo keeps 5 of 12 folders that hold files",
         {"target/f1/", "target/f2/a=1", "target/f3/", "target/f4/a=1", "target/f5/", "target/f6/a=1",
          "target/f7/", "target/f8/a=1", "target/f9/", "target/f10/a=1", "target/f11/", "target/f12/"},
         "f1\nf2\nf3\nf4\nf5\nf6\nf7\nf8\nf9\nf10\nf11\nf12\n",
         "btnUndo",
         "09:05:07  5/12 folders were kept because they are not empty!",
         {"target", "target/f10", "target/f10/a", "target/f2", "target/f2/a", "target/f4", "target/f4/a",
          "target/f6", "target/f6/a", "target/f8", "target/f8/a"}},
        {"Undo keeps every folder",
         {"target/a/x/", "target/b/y=1"},
         "a\nb\n",
         "btnUndo",
         "09:05:07  2/2 folders were kept because they are not empty!",
         {"target", "target/a", "target/a/x", "target/b", "target/b/y"}},
        {"failed lines and kept folders are told in one message",
         {"target/a/x/", "outside/"},
         "a\n../outside\n",
         "btnUndo",
         "09:05:07  1/2 folders could not be deleted! Kept because they are not empty: 1/2",
         {"outside", "target", "target/a", "target/a/x"}},
    };
    std::vector<std::string> withoutLinks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir rootDir;
        const fs::path root = ToPath(rootDir.path());
        bool linked = true;
        for (const std::string& entry : c.before) {
            const std::size_t equals = entry.find('=');
            const std::size_t arrow = entry.find("->");
            if (arrow != std::string::npos) {
                fs::create_directories((root / entry.substr(0, arrow)).parent_path());
                linked = MakeDirectoryLink(root / entry.substr(arrow + 2), root / entry.substr(0, arrow)) &&
                         linked;
            } else if (equals == std::string::npos) {
                fs::create_directories(root / entry);
            } else {
                fs::create_directories((root / entry.substr(0, equals)).parent_path());
                std::ofstream(root / entry.substr(0, equals)) << entry.substr(equals + 1);
            }
        }
        if (!linked) {
            withoutLinks.push_back(c.what);
            continue;
        }
        fs::create_directories(root / "target");
        const QString target = QString::fromStdString((root / "target").string());
        context->pickFolder = [&](const QString&) { return std::optional<QString>(target); };
        CreateMain();
        Click(*main, "btnBrowse");
        Find<QPlainTextEdit>(*main, "memPreview")->setPlainText(c.list);
        Click(*main, c.command);
        EXPECT_EQ(StatusText(), c.status);
        EXPECT_EQ(Find<QLabel>(*main, "lblDir")->text(), Caption(target));

        std::vector<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            entries.push_back(entry.path().lexically_relative(root).generic_string());
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, c.after);
        main.reset();
    }
    if (!withoutLinks.empty())
        GTEST_SKIP() << withoutLinks.size() << " cases with links, since " << NoDirectoryLinks;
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
    // Nothing was there to remove, which is not a failure, and not a deletion either.
    EXPECT_EQ(StatusText(), "09:05:07  None of the listed folders is there to delete!");

    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        entries.push_back(entry.path().lexically_relative(root).generic_string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"keep", "keep/file.txt", "note.txt"}));
    EXPECT_EQ(ReadAll(root / "note.txt"), "data");
}

// The target folder removed while Create or Undo runs over it, and removed before a click:
// it is never made again, the lines after its going count as failed, and the status line
// says that it is gone.
TEST_F(BadInputTest, ATargetRemovedBeforeOrDuringARunIsNeverMadeAgain) {
    QTemporaryDir rootDir;
    const fs::path root = ToPath(rootDir.path());
    const fs::path target = root / "target";
    fs::create_directory(target);
    context->pickFolder = [&](const QString&) {
        return std::optional<QString>(QString::fromStdString(target.string()));
    };
    // The real operations, with the target taken away after the 600th line.
    const auto removingAfter = [&](ui::FolderOperation real) {
        return [&target, real](std::string_view prefix, std::span<const std::string_view> lines,
                               const FolderProgress& progress, std::stop_token stop) {
            return real(
                prefix, lines,
                [&](std::size_t done) {
                    if (done == 600)
                        fs::remove_all(target);
                    progress(done);
                },
                stop);
        };
    };
    context->createFolders = removingAfter(CreateFolders);
    context->removeFolders = removingAfter(RemoveFolders);
    CreateMain();
    Click(*main, "btnBrowse");
    QString list;
    for (int i = 0; i < 1000; ++i)
        list += "sub" + QString::number(i % 10) + "/f" + QString::number(i) + "\n";
    Find<QPlainTextEdit>(*main, "memPreview")->setPlainText(list);

    Click(*main, "btnCreateFolders");
    EXPECT_EQ(StatusText(), "09:05:07  The target folder is gone! 400/1000 folders could not be created!");
    EXPECT_FALSE(fs::exists(target));

    // Gone before the click: nothing at all is made, and Undo finds nothing to do either.
    Click(*main, "btnCreateFolders");
    EXPECT_EQ(StatusText(), "09:05:07  The target folder is gone! 1000/1000 folders could not be created!");
    Click(*main, "btnUndo");
    EXPECT_EQ(StatusText(), "09:05:07  The target folder is gone! 1000/1000 folders could not be deleted!");
    EXPECT_FALSE(fs::exists(target));

    fs::create_directory(target);
    context->createFolders = CreateFolders;
    Click(*main, "btnCreateFolders");
    EXPECT_EQ(StatusText(), "09:05:07   Folders has been created!");
    Click(*main, "btnUndo");
    EXPECT_EQ(StatusText(), "09:05:07  The target folder is gone! 400/1000 folders could not be deleted!");
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
} // namespace tesselmo::testing
