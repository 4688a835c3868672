// Browse, Create and Undo on the real main window, with the folder picker replaced, into
// real temporary folders.

#include "GuiFixture.h"
#include "app/LineMarks.h"
#include "run/ThreadStart.h"
#include "settings/FolderDialog.h"
#include "support/TempDir.h"
#include "window/TextConv.h"
#include "window/WidgetWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextOption>
#include <QTimer>
#include <QTreeView>

#include <sys/stat.h>

#ifdef _WIN32
#include <qt_windows.h>
#endif

#include <algorithm>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tesselmo::testing {
namespace {

namespace fs = std::filesystem;

class FolderCommandsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_FALSE(target.Path().empty());
        context->pickFolder = [this](const QString& title) {
            pickerTitles.push_back(title);
            return pickerAnswer;
        };
    }

    MainWindow& Open() {
        MainWindow& window = CreateMain();
        window.show();
        return window;
    }

    void Browse(std::optional<QString> answer) {
        pickerAnswer = std::move(answer);
        Click("btnBrowse");
    }

    void SetList(const QString& text) { Find<QPlainTextEdit>(*main, "memPreview")->setPlainText(text); }

    QString DirCaption() { return Find<QLabel>(*main, "lblDir")->text(); }

    bool IsDir(std::string_view name) const {
        std::error_code ec;
        return fs::is_directory(fs::symlink_status(target / name, ec));
    }

    TempDir target;
    std::optional<QString> pickerAnswer;
    std::vector<QString> pickerTitles;
};

TEST_F(FolderCommandsTest, CreateAndUndoBeforeAnyBrowseOnlyRefuse) {
    Open();
    const std::string name = "tesselmo-must-not-be-made-7f3a";
    for (const QString& list : {QString::fromStdString(name + "\n"), QString()}) {
        SetList(list);
        for (const char* button : {"btnCreateFolders", "btnUndo"}) {
            main->findChild<QLabel*>("lblMsg")->clear();
            Click(button);
            EXPECT_EQ(StatusText(), "09:05:07  Please select the save directory!") << button;
        }
    }
    EXPECT_FALSE(fs::exists(fs::current_path() / name));
    EXPECT_FALSE(fs::exists(fs::path("/") / name));
    EXPECT_EQ(DirCaption(), "Not Selected Yet");
}

TEST_F(FolderCommandsTest, BrowseShowsTheChosenFolderWithItsSeparatorAndCancelKeepsIt) {
    Open();
    Browse(QPath(target.Path()));
    ASSERT_EQ(pickerTitles.size(), 1u);
    EXPECT_EQ(pickerTitles[0], "Create Folders In ...");
    EXPECT_EQ(DirCaption(), Caption(target.Path()));
    EXPECT_EQ(StatusText().trimmed(), "");

    Browse(std::nullopt);
    EXPECT_EQ(pickerTitles.size(), 2u);
    EXPECT_EQ(DirCaption(), Caption(target.Path()));
    SetList("kept\n");
    Click("btnCreateFolders");
    EXPECT_TRUE(IsDir("kept"));

    // The root gets its separator too, as any folder does.
    Browse(QDir::rootPath());
    EXPECT_EQ(DirCaption(), QDir::toNativeSeparators(QDir::rootPath()) + QDir::separator());
}

TEST_F(FolderCommandsTest, CreateThenUndoTheListedFolders) {
    Open();
    Browse(QPath(target.Path()));
    // Blanks around a name are kept; Windows keeps them only in front.
#ifdef _WIN32
    const std::string_view blanks = " b";
#else
    const std::string_view blanks = " b ";
#endif
    SetList(QString::fromUtf8("a\n" + std::string(blanks) + "\nx\u00A0y\r\n2013/Jan\n"));

    Click("btnCreateFolders");
    EXPECT_EQ(StatusText(), "09:05:07   Folders has been created!");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (std::string_view name :
         {std::string_view("a"), blanks, std::string_view("x\u00A0y"), std::string_view("2013/Jan")})
        EXPECT_TRUE(IsDir(name)) << name;
    // The no-break space is kept: no folder with a plain blank instead.
    EXPECT_FALSE(fs::exists(target / "x y"));

    Click("btnUndo");
    EXPECT_EQ(StatusText(), "09:05:07    Folders has been Deleted!");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (std::string_view name :
         {std::string_view("a"), blanks, std::string_view("x\u00A0y"), std::string_view("2013/Jan")})
        EXPECT_FALSE(fs::exists(target / name)) << name;
    EXPECT_TRUE(IsDir("2013"));
}

TEST_F(FolderCommandsTest, LinesTypedIntoTheListAreTheLinesUsed) {
    Open();
    Browse(QPath(target.Path()));
    auto* list = Find<QPlainTextEdit>(*main, "memPreview");
    list->setFocus();
    QTest::keyClicks(list, "one");
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClicks(list, "two");
    QTest::keyClick(list, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(list, "three");
    QTest::keyClick(list, Qt::Key_Return);

    Click("btnCreateFolders");
    EXPECT_EQ(StatusText(), "09:05:07   Folders has been created!");
    for (std::string_view name : {"one", "two", "three"})
        EXPECT_TRUE(IsDir(name)) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(target.Path()), fs::directory_iterator()), 3);
}

TEST_F(FolderCommandsTest, FailedLinesAreCountedInTheStatusLine) {
    Open();
    Browse(QPath(target.Path()));
    target.Write("file", "bytes");
    SetList("ok\nfile\n");
    Click("btnCreateFolders");
    EXPECT_EQ(StatusText(), "09:05:07  1/2 folders could not be created!");
    EXPECT_EQ(ReadAll(target / "file"), "bytes");

    // A file is left by design, not a failure; a folder that holds something is kept, and
    // the status line says how many were.
    fs::create_directory(target / "full");
    target.Write("full/x", "x");
    SetList("ok\nfile\nfull\n");
    Click("btnUndo");
    EXPECT_EQ(StatusText(), "09:05:07  1/3 folders were kept because they are not empty!");
    EXPECT_EQ(ReadAll(target / "full/x"), "x");

    // A name no folder can have leaves nothing behind; "full/." names the folder full, which
    // is kept as full itself is.
    SetList(QString(256, u'n') + "\nfull/.\nfull\n");
    Click("btnUndo");
    EXPECT_EQ(StatusText(), "09:05:07  2/3 folders were kept because they are not empty!");
}

// Wine 8 answers a name longer than any file system keeps with "file not found", which
// the program cannot tell from other refusals; Windows says the name is too long.
QString TooLongReason() {
#ifdef _WIN32
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
        return QStringLiteral("the system refused it");
#endif
    return QStringLiteral("the name or the path is too long");
}

// A starter that returns a check's thread only once the check has ended, so its outcome
// waits for the window's next look at its events; other threads start as before.
ui::JobStarter CheckEndsBeforeItsStartReturns(ui::JobStarter start) {
    return [start = std::move(start)](ui::ThreadJob job, ui::ThreadBody body) {
        if (job != ui::ThreadJob::Check)
            return start(job, std::move(body));
        auto ended = std::make_shared<std::promise<void>>();
        std::future<void> end = ended->get_future();
        std::jthread thread = start(job, [body = std::move(body), ended](std::stop_token stop) {
            body(stop);
            ended->set_value();
        });
        end.wait();
        return thread;
    };
}

// The lines the list marks as failed by the last run, counted as Create counts them (lines
// may share a paragraph), each mark holding exactly its line's text. The marks of the check
// that follows every run are left out: they come whenever that check ends.
std::vector<int> MarkedLines(const QPlainTextEdit& list) {
    const QString text = list.document()->toRawText();
    const QStringList lines = QString(text)
                                  .replace(QChar::LineSeparator, QChar::ParagraphSeparator)
                                  .split(QChar::ParagraphSeparator);
    std::vector<int> marked;
    for (const QTextEdit::ExtraSelection& mark : list.extraSelections()) {
        if (mark.format.hasProperty(LineMarks::CheckMarkProperty))
            continue;
        const QString before = text.left(mark.cursor.selectionStart());
        const int line =
            static_cast<int>(before.count(QChar::ParagraphSeparator) + before.count(QChar::LineSeparator));
        EXPECT_EQ(mark.cursor.selectedText(), lines.value(line)) << "line " << line;
        marked.push_back(line);
    }
    return marked;
}

// After failures the status line's tooltip and accessible description list the failed
// lines with their reasons, and the list marks them, until the list changes.
TEST_F(FolderCommandsTest, FailedLinesAreListedWithTheirReasonsAndMarkedInTheList) {
    // The check that follows a run may show its outcome before the run's marks are set;
    // here it always does, so the run's marks must be told from the check's.
    context->startThread = CheckEndsBeforeItsStartReturns(context->startThread);
    Open();
    Browse(QPath(target.Path()));
    target.Write("file", "bytes");
    SetList("ok\n../up\nfile\nfile/sub\n" + QString(300, u'n') + "\nok2\n");
    Click("btnCreateFolders");
    EXPECT_EQ(StatusText(), "09:05:07  4/6 folders could not be created!");
    auto& status = *Find<QLabel>(*main, "lblMsg");
    const QString told =
        "Lines that failed:\n"
        "Line 2: ../up \u2014 it has a \"..\" name, which could lead out of the target folder\n"
        "Line 3: file \u2014 a file is in the way\n"
        "Line 4: file/sub \u2014 a file is in the way\n"
        "Line 5: " +
        QString(200, u'n') + "\u2026 \u2014 " + TooLongReason();
    EXPECT_EQ(status.accessibleDescription(), told);
    EXPECT_EQ(status.toolTip(), ui::PlainTextAsHtml(told));
    auto& list = *Find<QPlainTextEdit>(*main, "memPreview");
    EXPECT_EQ(MarkedLines(list), (std::vector<int>{1, 2, 3, 4}));

    Click("btnUndo");
    EXPECT_EQ(StatusText(), "09:05:07  1/6 folders could not be deleted!");
    EXPECT_EQ(MarkedLines(list), std::vector<int>{1});
    EXPECT_TRUE(status.accessibleDescription().startsWith("Lines that failed:\nLine 2: ../up"));

    // Any change of the list takes the marks away; the next message takes the list of
    // failures with it.
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&list, "x");
    EXPECT_TRUE(MarkedLines(list).empty());
    SetList("a\n");
    Click("btnCreateFolders");
    EXPECT_EQ(StatusText(), "09:05:07   Folders has been created!");
    EXPECT_TRUE(status.toolTip().isEmpty());
    EXPECT_TRUE(status.accessibleDescription().isEmpty());
    EXPECT_TRUE(MarkedLines(list).empty());
}

// A preview puts many lines into one paragraph; a failed line is marked all the same, and
// only it.
TEST_F(FolderCommandsTest, FailedLinesOfAPreviewAreMarkedWhereTheyStand) {
    Open();
    Browse(QPath(target.Path()));
    target.Write("35", "bytes");
    target.Write("70", "bytes");
    auto* count = Find<QLineEdit>(*main, "edNumber");
    count->setText("80");
    Click("btnPreview");
    auto& list = *Find<QPlainTextEdit>(*main, "memPreview");
    ASSERT_LT(list.document()->blockCount(), 80) << "the preview no longer shares paragraphs";
    Click("btnCreateFolders");
    EXPECT_EQ(StatusText(), "09:05:07  2/80 folders could not be created!");
    EXPECT_EQ(MarkedLines(list), (std::vector<int>{34, 69}));
}

// A line far longer than any name is marked whole, as a short one is, once it is in view:
// the list would lay out every marked paragraph at once, which for such lines takes long.
TEST_F(FolderCommandsTest, FailedLongLinesAreMarkedWholeWhenInView) {
    Open();
    Browse(QPath(target.Path()));
    const QString first(20000, u'a'), second(20000, u'b');
    SetList("ok\n" + first + "\nok2\n" + second + "\n" + QString(300, u'n') + "\n");
    Click("btnCreateFolders");
    EXPECT_EQ(StatusText(), "09:05:07  3/5 folders could not be created!");
    auto& status = *Find<QLabel>(*main, "lblMsg");
    EXPECT_TRUE(status.accessibleDescription().startsWith("Lines that failed:\nLine 2: " + first.left(200) +
                                                          "\u2026 \u2014 " + TooLongReason() + "\nLine 4: "));
    auto& list = *Find<QPlainTextEdit>(*main, "memPreview");
    list.viewport()->repaint();
    EXPECT_EQ(MarkedLines(list), (std::vector<int>{1, 4}));
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    list.viewport()->repaint();
    std::vector<int> marked = MarkedLines(list);
    EXPECT_EQ(std::count(marked.begin(), marked.end(), 3), 1);
    EXPECT_EQ(std::count(marked.begin(), marked.end(), 4), 1);
    EXPECT_EQ(std::count(marked.begin(), marked.end(), 0) + std::count(marked.begin(), marked.end(), 2), 0);
    list.verticalScrollBar()->setValue(0);
    list.viewport()->repaint();
    EXPECT_EQ(MarkedLines(list), (std::vector<int>{1, 4}));

    // Any change takes every mark away, those of lines out of view too.
    list.setFocus();
    QTest::keyClicks(&list, "x");
    list.viewport()->repaint();
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    list.viewport()->repaint();
    EXPECT_TRUE(MarkedLines(list).empty());
}

// A list that takes a line longer than any name wraps anywhere from then on, so showing the
// line does not hold the window; the paste lands as any paste does and undoes in one step.
// A new list wraps at word ends again.
TEST_F(FolderCommandsTest, AListWithALongLineWrapsAnywhereUntilANewList) {
    Open();
    auto& list = *Find<QPlainTextEdit>(*main, "memPreview");
    const auto wrap = [&] { return list.document()->defaultTextOption().wrapMode(); };
    SetList("a b\nc d\n");
    EXPECT_EQ(wrap(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QString line = QString(9000, u'x') + " y";
    QApplication::clipboard()->setText(line + "\n");
    list.setFocus();
    QTextCursor caret = list.textCursor();
    caret.setPosition(4);
    list.setTextCursor(caret);
    list.paste();
    EXPECT_EQ(list.toPlainText(), "a b\n" + line + "\nc d\n");
    EXPECT_EQ(wrap(), QTextOption::WrapAnywhere);
    QTest::keyClick(&list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list.toPlainText(), "a b\nc d\n");

    Click("btnClearPreview");
    EXPECT_EQ(wrap(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    Find<QLineEdit>(*main, "edNumber")->setText("3");
    Click("btnPreview");
    EXPECT_EQ(wrap(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

TEST_F(FolderCommandsTest, MessagesComeFromTheLanguageFile) {
    WriteLanguage("English.ini",
                  "[Messages]\nCreateResult=Fertig\nCreateFailed=nicht angelegt\nDeleteResult=\" Weg\"\n");
    Open();
    Browse(QPath(target.Path()));
    SetList("a\n");
    Click("btnCreateFolders");
    EXPECT_EQ(StatusText(), "09:05:07  Fertig");
    Click("btnUndo");
    EXPECT_EQ(StatusText(), "09:05:07   Weg");
    target.Write("a", "");
    Click("btnCreateFolders");
    EXPECT_EQ(StatusText(), "09:05:07  1/1 nicht angelegt");
}

// A language may translate the caption of lblDir; that changes what the label says, never
// whether a folder was chosen or where folders are made.
TEST_F(FolderCommandsTest, ATranslatedFolderCaptionChangesNeitherTheRefusalNorTheTarget) {
    WriteLanguage("Other.ini", "[Translations]\nlblDir.Caption=elsewhere\n");
    Open();
    ui::TranslateWindow(*main, context->lang, "Other");
    ASSERT_EQ(DirCaption(), "elsewhere");
    SetList("a\n");
    Click("btnCreateFolders");
    EXPECT_EQ(StatusText(), "09:05:07  Please select the save directory!");

    Browse(QPath(target.Path()));
    ui::TranslateWindow(*main, context->lang, "Other");
    ASSERT_EQ(DirCaption(), "elsewhere");
    Click("btnCreateFolders");
    EXPECT_TRUE(IsDir("a"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "elsewherea"));
    Click("btnUndo");
    EXPECT_FALSE(fs::exists(target / "a"));
}

// The picker itself: the fixed text, a tree of folders, OK and Cancel and nothing else.
class FolderDialogTest : public ::testing::Test {
protected:
    ui::FolderDialog dialog{QStringLiteral("Create Folders In ...")};

    QPushButton* Ok() { return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok); }
    QAbstractItemModel& Shown() { return *dialog.Tree()->model(); }
    static QString PathOf(const QModelIndex& row) {
        return row.data(QFileSystemModel::FilePathRole).toString();
    }
    // The model reads folders in the background.
    // Held as a persistent index, as the folder's row moves while its parent is listed and sorted.
    bool WaitForRows(const QPersistentModelIndex& row, int rows) {
        return QTest::qWaitFor([&] { return Shown().rowCount(row) >= rows; }, 20000);
    }
    QModelIndex Place(const QString& path) {
        for (int row = 0; row < Shown().rowCount(); ++row)
            if (PathOf(Shown().index(row, 0)) == path)
                return Shown().index(row, 0);
        return {};
    }
    QModelIndex Root() { return Place(QDir::rootPath()); }
};

// The places the file system is entered from, in the order a desktop shows them.
QStringList ExpectedPlaces() {
#ifdef _WIN32
    QStringList places;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (QFileInfo(desktop).isDir())
        places << QDir::cleanPath(desktop);
    places << QDir::homePath();
    for (const QFileInfo& drive : QDir::drives())
        places << drive.absoluteFilePath();
    return places;
#else
    return {QDir::homePath(), QDir::rootPath()};
#endif
}

TEST_F(FolderDialogTest, OffersThePlacesWithNothingSelected) {
    dialog.open();
    EXPECT_TRUE(dialog.isModal());
    bool textShown = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        textShown = textShown || label->text() == "Create Folders In ...";
    EXPECT_TRUE(textShown);
    EXPECT_TRUE(dialog.findChildren<QLineEdit*>().isEmpty());
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    EXPECT_EQ(buttons.size(), 2);

    QStringList places;
    for (int row = 0; row < Shown().rowCount(); ++row) {
        const QModelIndex place = Shown().index(row, 0);
        places << PathOf(place);
        EXPECT_FALSE(place.parent().isValid());
        EXPECT_TRUE(Shown().hasChildren(place)) << PathOf(place).toStdString();
    }
    EXPECT_EQ(places, ExpectedPlaces());
    EXPECT_FALSE(dialog.Tree()->selectionModel()->hasSelection());
    EXPECT_FALSE(dialog.SelectedFolder().has_value());
    EXPECT_FALSE(Ok()->isEnabled());
}

// A drive is named as Explorer names it, never with a blank at either end: by its label,
// else by the system's name for it, else by the drive alone.
TEST(DriveNameTest, TheLabelElseTheSystemsNameElseTheDrive) {
    struct Case {
        const char *root, *label, *systemName, *shown;
    };
    for (const Case& c : std::vector<Case>{
             {"D:/", "Data", "Data (D:)", "Data (D:)"},
             {"D:\\", "  Data ", "", "Data (D:)"},
             {"C:/", "", "Local Disk (C:)", "Local Disk (C:)"},
             {"E:/", "", "  USB  Drive (E:) ", "USB Drive (E:)"},
             {"C:/", "", " (C:)", "C:"},
             {"Z:/", "", "", "Z:"},
         })
        EXPECT_EQ(ui::DriveCaption(c.root, c.label, c.systemName), c.shown) << c.root << "|" << c.systemName;
}

// What the system says of each drive of this machine, as the picker shows it.
TEST_F(FolderDialogTest, DrivesAreShownAsTheSystemNamesThem) {
#ifndef _WIN32
    GTEST_SKIP() << "only Windows has drives; the captions' rules are the table above";
#else
    dialog.show();
    for (const QFileInfo& drive : QDir::drives()) {
        const QString root = drive.absoluteFilePath();
        const QString name = ui::DriveDisplayName(root);
        std::cout << "drive " << root.toStdString() << " is shown as \"" << name.toStdString() << "\"\n";
        EXPECT_EQ(name, name.trimmed()) << root.toStdString();
        EXPECT_TRUE(name.contains(root.left(2))) << name.toStdString();
        const QModelIndex place = Place(root);
        ASSERT_TRUE(place.isValid()) << root.toStdString();
        EXPECT_EQ(place.data().toString(), name);
    }
#endif
}

// Home and the root each open into their folders, files left out, and a folder chosen under
// either gives its full path.
TEST_F(FolderDialogTest, EachPlaceOpensIntoItsFoldersAndGivesTheChosenOnesPath) {
    dialog.show();
    const QString home = QDir::homePath();
    // The temporary folder where it is not under home (Linux), else one made on the root's drive.
    QString outsideHome = QDir::tempPath();
    if (outsideHome.startsWith(home + u'/'))
        outsideHome = QDir::rootPath();
    struct Case {
        const char* name;
        QString place, parent;
    };
    const std::vector<Case> cases = {
        {"home", home, home},
        {"root", QDir::rootPath(), outsideHome},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir(QDir(c.parent).filePath(QStringLiteral("tesselmo-picker-XXXXXX")));
        ASSERT_TRUE(dir.isValid());
        const QString path = QFileInfo(dir.path()).canonicalFilePath();
        ASSERT_TRUE(QDir(path).mkdir(QStringLiteral("sub")));
        QFile file(path + QStringLiteral("/a-file.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();

        // Home may hold no other folder that is not hidden.
        const QModelIndex place = Place(c.place);
        ASSERT_TRUE(place.isValid());
        dialog.Tree()->expand(place);
        ASSERT_TRUE(WaitForRows(place, 1));
        for (int row = 0; row < Shown().rowCount(place); ++row)
            EXPECT_TRUE(QFileInfo(PathOf(Shown().index(row, 0, place))).isDir());

        // Kept across the rows the listing of its parent adds and sorts.
        const QPersistentModelIndex folder(dialog.Shown(path));
        ASSERT_TRUE(folder.isValid());
        QModelIndex top = folder;
        while (top.parent().isValid())
            top = top.parent();
        EXPECT_EQ(top, place) << "reached from its own place";
        Shown().fetchMore(folder);
        ASSERT_TRUE(WaitForRows(folder, 1));
        EXPECT_EQ(Shown().rowCount(folder), 1);
        const QModelIndex sub = Shown().index(0, 0, folder);
        EXPECT_EQ(sub.data().toString(), "sub");
        EXPECT_EQ(sub.parent(), folder);

        dialog.Tree()->setCurrentIndex(sub);
        EXPECT_EQ(dialog.SelectedFolder(), QDir::toNativeSeparators(path + QStringLiteral("/sub")));
        EXPECT_TRUE(Ok()->isEnabled());
        dialog.Tree()->setCurrentIndex(folder);
        EXPECT_EQ(dialog.SelectedFolder(), QDir::toNativeSeparators(path));
        dialog.Tree()->clearSelection();
    }
}

// Only a folder known to have no subfolders loses its arrow: at once where the file system
// counts subfolders in a folder's link count, and on any file system once it is listed.
TEST_F(FolderDialogTest, FoldersWithoutSubfoldersHaveNoArrow) {
    TempDir dir;
    fs::create_directories(dir / "parent/child");
    fs::create_directory(dir / "leaf");
    fs::create_directory(dir / "files");
    dir.Write("files/x.txt", "x");
    QFileSystemModel& model = *dialog.Model();
    const auto index = [&](const char* name) { return model.index(QPath(dir / name)); };

    struct stat info {};
    ASSERT_EQ(::stat((dir / "parent").string().c_str(), &info), 0);
    // Windows and some Linux file systems count no subfolders in the link count.
    const bool countsSubfolders = info.st_nlink == 3;
    if (countsSubfolders) {
        EXPECT_TRUE(model.hasChildren(index("parent")));
        EXPECT_FALSE(model.hasChildren(index("leaf")));
        EXPECT_FALSE(model.hasChildren(index("files")));
    }

    // Other folders (the root's, say) may be reported loaded meanwhile.
    QSignalSpy loaded(&model, &QFileSystemModel::directoryLoaded);
    const auto listed = [&](const QModelIndex& folder) {
        const QString path = QDir::cleanPath(model.filePath(folder));
        return QTest::qWaitFor(
            [&] {
                for (const QList<QVariant>& signal : loaded)
                    if (QDir::cleanPath(signal.at(0).toString()) == path)
                        return true;
                return false;
            },
            5000);
    };
    for (const char* name : {"parent", "leaf", "files"})
        model.fetchMore(index(name));
    for (const char* name : {"parent", "leaf", "files"})
        ASSERT_TRUE(listed(index(name))) << name;
    EXPECT_TRUE(model.hasChildren(index("parent")));
    EXPECT_FALSE(model.hasChildren(index("leaf")));
    EXPECT_FALSE(model.hasChildren(index("files")));
    const QModelIndex child = model.index(0, 0, index("parent"));
    if (!countsSubfolders) {
        model.fetchMore(child);
        ASSERT_TRUE(listed(child));
    }
    EXPECT_FALSE(model.hasChildren(child)) << "child has no subfolder";
}

// The picker as Browse opens it: in the language in force, with the windows' font; the text
// above the tree is the fixed one in every language.
TEST_F(FolderDialogTest, SpeaksTheChosenLanguageWithTheFontOfTheOtherWindows) {
    QTemporaryDir languages;
    ASSERT_TRUE(languages.isValid());
    for (const char* file : {"Deutsch.ini", "日本語.ini"})
        fs::copy_file(fs::path(TESSELMO_SOURCE_DIR) / "languages" / PathFromUtf8(file),
                      ToPath(languages.path()) / PathFromUtf8(file));
    ui::AppContext context(ToPath(languages.path()));
    MainWindow main(context);
    // As the program entry wires it.
    context.pickFolder = [&](const QString& text) {
        return ui::PickFolder(text, context.lang, context.Language());
    };
    main.show();

    struct Case {
        QString language, title, ok, cancel;
    };
    const std::vector<Case> cases = {
        {"English", "Select Folder", "OK", "Cancel"},
        {"Deutsch", "Ordner auswählen", "OK", "Abbrechen"},
        {"日本語", "フォルダーの選択", "OK", "キャンセル"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        for (QAction* item : main.findChild<QMenu*>("Language")->actions()) {
            if (item->text() == c.language)
                item->trigger();
        }
        ASSERT_EQ(main.Language(), c.language.toStdString());
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<ui::FolderDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            seen = true;
            EXPECT_EQ(picker->objectName(), "FrmSelectFolder");
            EXPECT_EQ(picker->windowTitle(), c.title);
            EXPECT_EQ(picker->findChild<QPushButton*>("btnOK")->text(), c.ok);
            EXPECT_EQ(picker->findChild<QPushButton*>("btnCancel")->text(), c.cancel);
            QStringList texts;
            for (QLabel* label : picker->findChildren<QLabel*>())
                texts << label->text();
            EXPECT_EQ(texts, QStringList{"Create Folders In ..."});
            EXPECT_EQ(picker->font().family(), main.font().family());
            EXPECT_EQ(picker->font().pixelSize(), main.font().pixelSize());
            EXPECT_EQ(picker->Tree()->font().pixelSize(), main.font().pixelSize());
            EXPECT_GT(picker->Tree()->model()->rowCount(), 0);
            picker->grab().save(QString(TESSELMO_BINARY_DIR "/picker-%1.png").arg(c.language));
            QTest::mouseClick(picker->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
        });
        const QString before = main.findChild<QLabel*>("lblDir")->text();
        QTest::mouseClick(main.findChild<QPushButton*>("btnBrowse"), Qt::LeftButton);
        EXPECT_TRUE(seen);
        EXPECT_EQ(main.findChild<QLabel*>("lblDir")->text(), before) << "cancelled";
    }
}

TEST_F(FolderDialogTest, TheKeyboardChoosesAFolder) {
    dialog.show();
    dialog.Tree()->setFocus();
    QTest::keyClick(dialog.Tree(), Qt::Key_Down);
    EXPECT_TRUE(dialog.SelectedFolder().has_value());
    QTest::keyClick(dialog.Tree(), Qt::Key_Up);
    EXPECT_EQ(dialog.SelectedFolder(), QDir::toNativeSeparators(ExpectedPlaces().front()));
    const QString root = QDir::toNativeSeparators(QDir::rootPath());
    for (int row = 0; row < Shown().rowCount() && dialog.SelectedFolder() != root; ++row)
        QTest::keyClick(dialog.Tree(), Qt::Key_Down);
    ASSERT_EQ(dialog.SelectedFolder(), root);
    QTest::keyClick(dialog.Tree(), Qt::Key_Right);
    ASSERT_TRUE(WaitForRows(Root(), 1));
    // A folder every such system has right below its root.
#ifdef _WIN32
    const QString below = QStringLiteral("Users");
#else
    const QString below = QStringLiteral("tmp");
#endif
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Shown(QDir::rootPath() + below).isValid(); }, 5000));
    QTest::keyClicks(dialog.Tree(), below);
    EXPECT_EQ(dialog.SelectedFolder()->toLower(),
              QDir::toNativeSeparators(QDir::rootPath() + below).toLower());
    QTest::keyClick(dialog.Tree(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(FolderDialogTest, EscapeCancels) {
    dialog.show();
    QTest::keyClick(dialog.Tree(), Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace tesselmo::testing
