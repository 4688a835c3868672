// A folder dropped from a file manager becomes the target as a confirmed Browse makes it;
// anything else dropped is refused and said so. The target label's context menu opens the
// target folder in the file manager.

#include "GuiFixture.h"
#include "input/FolderDrop.h"
#include "support/Latch.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tesselmo::testing {
namespace {

namespace fs = std::filesystem;

// Sends hand-made Qt drag, drop and context menu events to the main window and compares its target
// label, status line and the folders on disk with what is expected. Browse sets a target through a
// replaced folder picker, Shown takes a snapshot of the label, and Drop tells whether the data was
// taken, so a test sets, drops and compares. The menu fixture builds on the drop fixture and adds
// a right click on the label. Some tests replace the window, so widgets have to be looked up again
// after that.
QString QPathOf(const fs::path& path) {
    return QString::fromStdString(Utf8FromPath(path));
}

// The events keep only a pointer to the data, so the result must live until Drop returns.
std::unique_ptr<QMimeData> Urls(const QList<QUrl>& urls) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

class TargetFolderDropTest : public ShownMainTest {
protected:
    void SetUp() override {
        ShownMainTest::SetUp();
        // A fatal failure here keeps the test body from running; an empty root would make "Ziel" a
        // path relative to the working directory.
        ASSERT_FALSE(root.Path().empty());
        folder = root.Path() / "Ziel";
        fs::create_directories(folder);
    }

    // Drags data over the widget and drops it there, as a file manager does: true when the
    // drag was let in and the drop taken.
    static bool Drop(QWidget& widget, const QMimeData& data) {
        const QPoint at(5, 5);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        // Qt remembers the widget that accepted the enter and hands the later move and drop to it,
        // so the enter has to come first.
        QCoreApplication::sendEvent(&widget, &enter);
        if (!enter.isAccepted())
            return false;
        // A move would tell the source that it may delete the dropped folder, so it is offered but
        // must not be chosen.
        EXPECT_NE(enter.dropAction(), Qt::MoveAction);
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &move);
        QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &drop);
        EXPECT_NE(drop.dropAction(), Qt::MoveAction);
        return drop.isAccepted();
    }

    // What the window shows and tells of its target.
    struct Target {
        QString text;
        QString description;
        QString toolTip;
        // Compares member by member, so one EXPECT_EQ on two snapshots notices a change in any of
        // the three strings.
        bool operator==(const Target&) const = default;
    };
    Target Shown() {
        auto* dir = Find<QLabel>(*main, "lblDir");
        return {dir->text(), dir->accessibleDescription(), ShownToolTip(*dir)};
    }

    void Browse(const fs::path& path) {
        // The path is captured by value because the picker stays in context after Browse has
        // returned.
        context->pickFolder = [path](const QString&) { return std::optional<QString>(QPathOf(path)); };
        Click("btnBrowse");
    }

    TempDir root;
    fs::path folder;
};

TEST_F(TargetFolderDropTest, ADroppedFolderBecomesTheTargetAsABrowseMakesIt) {
    Browse(folder);
    const Target browsed = Shown();
    EXPECT_EQ(browsed.text, Caption(QPathOf(folder)));
    // The drops go to a new window, while browsed keeps its own strings and outlives the old
    // label.
    main.reset();
    CreateMain();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));

    // Dropped on the window, on the list or on an edit box, which keep their own drops of
    // text; a trailing separator or a "." in the address makes no other target.
    const auto data = Urls({QUrl::fromLocalFile(QPathOf(folder / "." / ""))});
    for (QWidget* where :
         {static_cast<QWidget*>(main.get()), List()->viewport(), static_cast<QWidget*>(Edit("edPrefix"))}) {
        SCOPED_TRACE(where->objectName().toStdString());
        EXPECT_TRUE(Drop(*where, *data));
        EXPECT_EQ(Shown(), browsed);
    }
    // Qt also offers URLs as text, so an edit that handled the drop by itself would have inserted
    // the address.
    EXPECT_TRUE(List()->toPlainText().isEmpty());
    EXPECT_TRUE(Edit("edPrefix")->text().isEmpty());
    EXPECT_EQ(StatusText(), "    ");

    // Create goes there.
    List()->setPlainText("a\nb\n");
    Click("btnCreateFolders");
    // Compared to the second and to the blank: this passes only with a clock standing at 09:05:07,
    // and three blanks follow the time here, two in the refusal.
    EXPECT_EQ(StatusText(), "09:05:07   Folders has been created!");
    EXPECT_TRUE(fs::is_directory(folder / "a"));
    EXPECT_TRUE(fs::is_directory(folder / "b"));

    // A link to a folder leads there, as the link itself.
    if (!MakeDirectoryLink(folder, root.Path() / "link"))
        GTEST_SKIP() << NoDirectoryLinks;
    // Stays last, since the skip above leaves the test where links cannot be made. Tidying the
    // address may remove "." but must not resolve the link.
    EXPECT_TRUE(Drop(*main, *Urls({QUrl::fromLocalFile(QPathOf(root.Path() / "link"))})));
    EXPECT_EQ(Shown().text, Caption(QPathOf(root.Path() / "link")));
}

TEST_F(TargetFolderDropTest, AnythingButOneLocalFolderIsRefusedAndSaidSo) {
    std::ofstream(folder / "file.txt") << "x";
    fs::create_directory(root.Path() / "other");
    struct Case {
        const char* what;
        std::unique_ptr<QMimeData> data;
    };
    // Case holds a unique_ptr and cannot be copied out of an initializer list, hence push_back.
    // The drops on the list below pick cases[0] and cases[4] by position, so new cases belong at
    // the end.
    std::vector<Case> cases;
    cases.push_back({"a file", Urls({QUrl::fromLocalFile(QPathOf(folder / "file.txt"))})});
    cases.push_back({"two folders", Urls({QUrl::fromLocalFile(QPathOf(folder)),
                                          QUrl::fromLocalFile(QPathOf(root.Path() / "other"))})});
    cases.push_back({"a web address", Urls({QUrl("https://example.org/folder/")})});
    cases.push_back({"a path where nothing is", Urls({QUrl::fromLocalFile(QPathOf(folder / "missing"))})});
    auto text = std::make_unique<QMimeData>();
    // The same path would be taken as a URL; here only the kind of data differs.
    text->setText(QPathOf(folder));
    cases.push_back({"text naming a folder", std::move(text)});
    cases.push_back({"no item at all", Urls({})});

    // The target differs from the folder named in several cases, so taking one of those by mistake
    // would show.
    Browse(root.Path() / "other");
    const Target before = Shown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case expects the same message at the same time, so without this a text left by the
        // previous case would pass.
        main->findChild<QLabel*>("lblMsg")->setText("before");
        EXPECT_FALSE(Drop(*main, *c.data));
        EXPECT_EQ(StatusText(), "09:05:07  Only a single local folder can be dropped here!");
        EXPECT_EQ(Shown(), before);
    }
    // Dropped over the list, text is the list's own, and a refused file is the window's.
    main->findChild<QLabel*>("lblMsg")->setText("before");
    EXPECT_TRUE(Drop(*List()->viewport(), *cases[4].data));
    EXPECT_EQ(List()->toPlainText(), QPathOf(folder));
    EXPECT_EQ(StatusText(), "before");
    EXPECT_FALSE(Drop(*List()->viewport(), *cases[0].data));
    EXPECT_EQ(StatusText(), "09:05:07  Only a single local folder can be dropped here!");
    EXPECT_EQ(Shown(), before);
}

// The forms a dropped address list (text/uri-list) comes in, and what each names: the path
// on Linux and on Windows (nullptr: nothing), and whether a drop of it on the window takes
// it. In a list, "{folder}" stands for the test folder's path in a URL; in a path, for the
// folder with forward slashes. The folder holds the folder "a bé" and the file file.txt.
struct UrlForm {
    const char* form;
    std::string_view list;
    const char* onLinux;
    const char* onWindows;
    bool taken;
};

using namespace std::string_view_literals;

const UrlForm UrlForms[] = {
    {"an empty host", "file://{folder}\r\n", "{folder}", "{folder}", true},
    {"no host at all", "file:{folder}\r\n", "{folder}", "{folder}", true},
    {"localhost", "file://localhost{folder}\r\n", "{folder}", "{folder}", true},
    {"LOCALHOST", "file://LOCALHOST{folder}\r\n", "{folder}", "{folder}", true},
    {"LocalHost and no line end", "file://LocalHost{folder}", "{folder}", "{folder}", true},
    // Taken for a path, //var/tmp/ would be /var/tmp, which every Linux has.
    {"another host: var of file://var/tmp/", "file://var/tmp/\r\n", nullptr, "//var/tmp/", false},
    {"a server's share", "file://server/share/Ziel\r\n", nullptr, "//server/share/Ziel", false},
    {"a host that only folds to localhost", "file://localho\xC5\xBFt/tmp\r\n", nullptr, "//localhost/tmp",
     false},
    {"a user name", "file://user@localhost{folder}\r\n", nullptr, nullptr, false},
    {"a port", "file://localhost:8080{folder}\r\n", nullptr, nullptr, false},
    {"a comment line first", "# dragged from the file manager\r\nfile://{folder}\r\n", "{folder}", "{folder}",
     true},
    {"comments and blank lines around it", "\r\n# one\r\n\r\nfile://{folder}\r\n# two\r\n", "{folder}",
     "{folder}", true},
    {"only comments and blank lines", "# one\r\n\r\n# two\r\n", nullptr, nullptr, false},
    {"an empty list", "", nullptr, nullptr, false},
    {"LF line ends", "# one\nfile://{folder}\n", "{folder}", "{folder}", true},
    {"CRLF line ends and a null at the end", "file://{folder}\r\n\0"sv, "{folder}", "{folder}", true},
    {"two addresses", "file://{folder}\r\nfile://{folder}/a%20b%C3%A9\r\n", nullptr, nullptr, false},
    {"a percent-encoded name", "file://{folder}/a%20b%C3%A9\r\n", "{folder}/a b\xC3\xA9",
     "{folder}/a b\xC3\xA9", true},
    {"a file, not a folder", "file://{folder}/file.txt\r\n", "{folder}/file.txt", "{folder}/file.txt", false},
    // On Windows a folder at the root of the current drive, as for any path without a drive.
    {"a path on no drive", "file:///Ziel\r\n", "/Ziel", "/Ziel", false},
    {"a relative file URL", "file:Ziel\r\n", nullptr, nullptr, false},
    {"a path without a scheme", "{folder}\r\n", nullptr, nullptr, false},
    {"a web address", "https://example.org/folder/\r\n", nullptr, nullptr, false},
};

class UrlFormTest : public TargetFolderDropTest {
protected:
    void SetUp() override {
        TargetFolderDropTest::SetUp();
        fs::create_directory(folder / PathFromUtf8("a b\xC3\xA9"));
        std::ofstream(folder / "file.txt") << "x";
    }

    // The list of a form, with the test folder put in.
    QByteArray ListOf(const UrlForm& form) const {
        return QByteArray(form.list.data(), static_cast<qsizetype>(form.list.size()))
            .replace("{folder}", QUrl::fromLocalFile(QPathOf(folder)).path(QUrl::FullyEncoded).toUtf8());
    }

    // The path a form names on this platform, with the test folder put in.
    std::optional<QString> Named(const UrlForm& form) const {
#ifdef _WIN32
        const char* path = form.onWindows;
#else
        const char* path = form.onLinux;
#endif
        if (!path)
            return std::nullopt;
        return QString::fromUtf8(path).replace("{folder}", QDir::fromNativeSeparators(QPathOf(folder)));
    }

    // Data as a platform's drag hands it over: the address list as its source wrote it.
    // (QMimeData::setData would read such a list and write it anew, the host folded.)
    class DraggedList : public QMimeData {
    public:
        explicit DraggedList(QByteArray list) : list_(std::move(list)) {}
        bool hasFormat(const QString& type) const override { return type == Type(); }
        QStringList formats() const override { return {Type()}; }

    protected:
        QVariant retrieveData(const QString& type, QMetaType) const override {
            return type == Type() ? QVariant(list_) : QVariant();
        }

    private:
        static QString Type() { return QStringLiteral("text/uri-list"); }
        QByteArray list_;
    };
};

TEST_F(UrlFormTest, EachFormNamesThePathItsPlatformGives) {
    for (const UrlForm& form : UrlForms) {
        SCOPED_TRACE(form.form);
        EXPECT_EQ(ui::LocalPathOfUriList(ListOf(form)), Named(form));
    }
}

TEST_F(UrlFormTest, ADropOfEachFormIsTakenOnlyForAFolderOfThisMachine) {
    fs::create_directory(root.Path() / "other");
    for (const UrlForm& form : UrlForms) {
        SCOPED_TRACE(form.form);
        Browse(root.Path() / "other");
        const Target before = Shown();
        main->findChild<QLabel*>("lblMsg")->setText("before");
        const bool taken = Drop(*main, DraggedList(ListOf(form)));
        EXPECT_EQ(taken, form.taken);
        if (form.taken) {
            ASSERT_TRUE(Named(form));
            EXPECT_EQ(Shown().text, Caption(QDir::cleanPath(*Named(form))));
            EXPECT_EQ(StatusText(), "before");
        } else {
            EXPECT_EQ(Shown(), before);
            EXPECT_EQ(StatusText(), "09:05:07  Only a single local folder can be dropped here!");
        }
    }
}

// Explorer drags a folder of a network place as file://server/share/...; such a folder is
// taken when it is there. This machine's drive, through its administrative share, is such
// a place where Windows offers one.
TEST_F(UrlFormTest, ANetworkFolderThatIsThereIsTaken) {
#ifndef _WIN32
    GTEST_SKIP() << "a file URL that names another host is refused here, as the table above holds";
#else
    const QString local = QDir::fromNativeSeparators(QPathOf(folder));
    const QString server = qEnvironmentVariable("COMPUTERNAME");
    const QString share = "//" + server + "/" + local.left(1) + "$" + local.mid(2);
    if (server.isEmpty() || !QFileInfo(share).isDir())
        GTEST_SKIP() << "no administrative share of the drive here (Wine offers none)";
    const QByteArray list = QUrl::fromLocalFile(share).toEncoded() + "\r\n";
    ASSERT_TRUE(list.startsWith("file://"));
    EXPECT_EQ(ui::LocalPathOfUriList(list).value_or(QString()).toLower(), share.toLower());
    EXPECT_TRUE(Drop(*main, DraggedList(list)));
    EXPECT_EQ(Shown().text.toLower(), Caption(share).toLower());
#endif
}

TEST_F(TargetFolderDropTest, TheRefusalIsInTheLanguageInForce) {
    WriteLanguage("Deutsch.ini", "[Messages]\nDropNotFolder=Nur ein Ordner!\n");
    main.reset();
    ChooseLanguage("Deutsch");
    EXPECT_FALSE(Drop(*main, *Urls({QUrl("https://example.org/")})));
    EXPECT_EQ(StatusText(), "09:05:07  Nur ein Ordner!");
}

// A drop while Create runs is let in nowhere and changes nothing, there or later.
TEST_F(TargetFolderDropTest, NothingIsDroppedDuringARun) {
    Browse(folder);
    const Target before = Shown();
    fs::create_directory(root.Path() / "other");
    const auto data = Urls({QUrl::fromLocalFile(QPathOf(root.Path() / "other"))});
    Latch tried;
    std::optional<bool> onWindow;
    std::optional<bool> onList;
    context->createFolders = [&](std::string_view prefix, std::span<const std::string_view> lines,
                                 const FolderProgress& progress, std::stop_token stop) {
        QMetaObject::invokeMethod(
            main.get(),
            [&] {
                onWindow = Drop(*main, *data);
                onList = Drop(*List()->viewport(), *data);
                tried.Open();
            },
            Qt::QueuedConnection);
        EXPECT_TRUE(tried.WaitWithin(std::chrono::minutes(1)));
        return CreateFolders(prefix, lines, progress, stop);
    };
    List()->setPlainText("a\n");
    Click("btnCreateFolders");
    ASSERT_TRUE(tried.IsOpen()) << "the drops sent to the window while Create ran were never tried";
    EXPECT_EQ(onWindow, false);
    EXPECT_EQ(onList, false);
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(StatusText(), "09:05:07   Folders has been created!");
    EXPECT_TRUE(fs::is_directory(folder / "a"));
    EXPECT_FALSE(fs::exists(root.Path() / "other" / "a"));
}

class TargetFolderMenuTest : public TargetFolderDropTest {
protected:
    // Opens the label's context menu as a right click does and gives its one item.
    QAction* OpenItem() {
        auto* dir = Find<QLabel>(*main, "lblDir");
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), dir->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(dir, &event);
        // Looked up after the event returns, so the menu must open without blocking.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value.
        if (!menu)
            return nullptr;
        menus.push_back(menu);
        EXPECT_EQ(menu->actions().size(), 1);
        return menu->findChild<QAction*>("OpenTarget");
    }

    void TearDown() override {
        // Closed before the base class tears down. A menu may already be gone, which its QPointer
        // shows as null.
        for (const QPointer<QMenu>& menu : menus) {
            if (menu)
                menu->close();
        }
        TargetFolderDropTest::TearDown();
    }

    std::vector<QPointer<QMenu>> menus;
    std::vector<QString> opened;
    // Read at each call of the opener, so a test can switch to failure without replacing it.
    bool opens = true;
};

TEST_F(TargetFolderMenuTest, TheLabelsMenuOpensTheTargetFolder) {
    context->openExternal = [this](const QString& target) {
        opened.push_back(target);
        return opens;
    };
    // Nothing chosen yet: nothing to open, and the tooltip offers nothing.
    QAction* item = OpenItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Open in File Manager");
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(Find<QLabel>(*main, "lblDir")->toolTip().isEmpty());
    // Closed so that the next OpenItem cannot find this menu again.
    QApplication::activePopupWidget()->close();

    Browse(folder);
    EXPECT_EQ(ShownToolTip(*Find<QLabel>(*main, "lblDir")),
              "Right-click to open this folder in the file manager.");
    item = OpenItem();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Caption(QPathOf(folder)));
    EXPECT_EQ(StatusText(), "    ");

    // A desktop that cannot open it: said as for the home page.
    opens = false;
    OpenItem()->trigger();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(StatusText(), "09:05:07  The target folder could not be opened!");
    // With no opener set at all the message must be the same, hence the "before" put in between.
    context->openExternal = nullptr;
    main->findChild<QLabel*>("lblMsg")->setText("before");
    OpenItem()->trigger();
    EXPECT_EQ(StatusText(), "09:05:07  The target folder could not be opened!");
}

TEST_F(TargetFolderMenuTest, TheItemTheTooltipAndTheFailureFollowTheLanguage) {
    // Menus read & as a shortcut mark and tooltips can read tags as rich text; both must come out
    // as written.
    WriteLanguage("Deutsch.ini", "[Messages]\n"
                                 "OpenTargetItem=Im Dateimanager & zeigen\n"
                                 "OpenTargetHint=<b>Rechtsklick</b> zeigt den Ordner.\n"
                                 "OpenTargetFailed=Ging nicht!\n");
    context->openExternal = [](const QString&) { return false; };
    main.reset();
    ChooseLanguage("Deutsch");
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    Browse(folder);
    auto* dir = Find<QLabel>(*main, "lblDir");
    EXPECT_EQ(ShownToolTip(*dir), "<b>Rechtsklick</b> zeigt den Ordner.");
    // The description stays the path, while the hint goes only into the tooltip.
    EXPECT_EQ(dir->accessibleDescription(), Caption(QPathOf(folder)));
    QAction* item = OpenItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ui::MenuCaption(*item), "Im Dateimanager & zeigen");
    item->trigger();
    EXPECT_EQ(StatusText(), "09:05:07  Ging nicht!");
}

} // namespace
} // namespace tesselmo::testing
