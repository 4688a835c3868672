// What assistive technology learns from the windows: names, roles and descriptions of the
// controls, what the tree leaves out, and the events that tell a listener that the status
// line changed. Events reach a listener only while Qt's accessibility is active, which
// needs the desktop's accessibility bus; those tests skip themselves without it, and the
// test command runs them once more on a virtual display with the bus running.

#include "GuiFixture.h"

#include "about/AboutWindow.h"
#include "settings/FolderDialog.h"
#include "window/ErrorBox.h"
#include "window/StatusLine.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

namespace tesselmo::testing {
namespace {

QString AccessibleText(QObject* object, QAccessible::Text which) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(which) : QStringLiteral("<no interface>");
}

// Every object reachable from the window's interface by walking down the children, as a
// screen reader walks the tree.
void CollectTree(QAccessibleInterface* iface, QSet<QObject*>& seen, int depth = 0) {
    if (!iface || depth > 30)
        return;
    if (iface->object())
        seen.insert(iface->object());
    for (int i = 0; i < iface->childCount(); ++i)
        CollectTree(iface->child(i), seen, depth + 1);
}

QSet<QObject*> Tree(QObject* window) {
    QSet<QObject*> seen;
    CollectTree(QAccessible::queryAccessibleInterface(window), seen);
    return seen;
}

// The accessibility events raised while a recorder lives.
struct SeenEvent {
    QObject* object;
    QAccessible::Event type;
    QString name;
};

std::vector<SeenEvent>& Recorded() {
    static std::vector<SeenEvent> events;
    return events;
}

void Record(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    Recorded().push_back(
        {event->object(), event->type(), iface ? iface->text(QAccessible::Name) : QString()});
}

class EventRecorder {
public:
    EventRecorder() {
        Recorded().clear();
        previous_ = QAccessible::installUpdateHandler(Record);
    }
    ~EventRecorder() { QAccessible::installUpdateHandler(previous_); }

    // The names announced for the object, one per name-change event.
    std::vector<QString> Names(QObject* object) const {
        std::vector<QString> names;
        for (const SeenEvent& event : Recorded())
            if (event.object == object && event.type == QAccessible::NameChanged)
                names.push_back(event.name);
        return names;
    }

private:
    QAccessible::UpdateHandler previous_;
};

class AccessibilityTest : public WithAboutTest {
protected:
    MainWindow& ShowMain() {
        CreateWindows();
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        return *main;
    }

    void SwitchLanguage(const QString& name) {
        for (QAction* action : Find<QMenu>(*main, "Language")->actions())
            if (action->text() == name)
                action->trigger();
    }
};

// One row per control: what a reader is told with the built-in texts, and after a switch
// to a language whose texts differ (one of them holding an "&").
struct ControlCase {
    const char* object;
    QAccessible::Role role;
    QString name;
    QString description;
    QString switchedName;
    QString switchedDescription;
};

TEST_F(AccessibilityTest, EveryControlHasItsNameRoleAndDescriptionInEveryLanguage) {
    WriteLanguage("Deutsch.ini", "[Translations]\n"
                                 "FrmMain.Caption=Ordner\n"
                                 "gbFolderName.Caption=Ordnername\n"
                                 "lblPrefix.Caption=Vor & nach:\n"
                                 "lblPostfix.Caption=Nachsilbe:\n"
                                 "lblNumber.Caption=Anzahl:\n"
                                 "lblStartingNumber.Caption=Startwert:\n"
                                 "cbPadZeros.Caption=Mit Nullen\n"
                                 "btnPreview.Caption=Vorschau\n"
                                 "btnClearPreview.Caption=Leeren\n"
                                 "gbPreview.Caption=Liste & Namen\n"
                                 "memPreview.Hint=<b>Namen</b> hier eingeben\n"
                                 "gbCreateFoldersIn.Caption=Anlegen & los\n"
                                 "lblDir.Caption=Nicht gewählt\n"
                                 "btnBrowse.Caption=Wählen\n"
                                 "btnUndo.Caption=Zurück\n"
                                 "btnCreateFolders.Caption=Anlegen\n"
                                 "lblMsg.Caption=\"    \"\n"
                                 "[Messages]\nDigitsOnly=Nur Ziffern\n");
    ShowMain();
    // A message in the status line, which the switch of language blanks.
    QTest::mouseClick(Find<QPushButton>(*main, "btnCreateFolders"), Qt::LeftButton);
    const QString hint = "You can directly enter  folder(s) name here!";
    const QString digits = "Digits only (0-9)";
    const std::vector<ControlCase> cases = {
        {"FrmMain", QAccessible::Window, "Tesselmo", "", "Ordner", ""},
        {"gbFolderName", QAccessible::Grouping, "Folder Name", "", "Ordnername", ""},
        {"edPrefix", QAccessible::EditableText, "Prefix:", "", "Vor & nach:", ""},
        {"edPostfix", QAccessible::EditableText, "Postfix:", "", "Nachsilbe:", ""},
        {"edNumber", QAccessible::EditableText, "Number of Folder To Create:", digits,
         "Anzahl:", "Nur Ziffern"},
        {"edStartingNumber", QAccessible::EditableText, "Starting Enumeration Value:", digits,
         "Startwert:", "Nur Ziffern"},
        {"cbPadZeros", QAccessible::CheckBox, "Pad Zeros", "", "Mit Nullen", ""},
        {"btnPreview", QAccessible::Button, "Preview", "", "Vorschau", ""},
        {"btnClearPreview", QAccessible::Button, "Clear Preview", "", "Leeren", ""},
        {"gbPreview", QAccessible::Grouping, "Preview", "", "Liste & Namen", ""},
        // A caption's "&" is read as it is shown, and a hint that looks like markup, which its
        // tooltip shows through an escaped form, is described as the text it is.
        {"memPreview", QAccessible::EditableText, "Preview", hint, "Liste & Namen",
         "<b>Namen</b> hier eingeben"},
        {"gbCreateFoldersIn", QAccessible::Grouping, "Create Folders In", "", "Anlegen & los", ""},
        {"lblDir", QAccessible::StaticText, "Create Folders In", "Not Selected Yet", "Anlegen & los",
         "Nicht gewählt"},
        {"btnBrowse", QAccessible::Button, "Browse", "", "Wählen", ""},
        {"btnUndo", QAccessible::Button, "Undo", "", "Zurück", ""},
        {"btnCreateFolders", QAccessible::Button, "Create Folder(s)", "", "Anlegen", ""},
        {"lblMsg", QAccessible::StaticText, "09:05:07  Please select the save directory!", "", " ", ""},
    };
    const auto check = [&](bool switched) {
        const QSet<QObject*> tree = Tree(main.get());
        for (const ControlCase& c : cases) {
            QObject* object =
                std::string_view(c.object) == "FrmMain" ? main.get() : Find<QWidget>(*main, c.object);
            ASSERT_NE(object, nullptr) << c.object;
            EXPECT_TRUE(tree.contains(object)) << c.object << " is not in the tree";
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
            ASSERT_NE(iface, nullptr) << c.object;
            EXPECT_EQ(iface->role(), c.role) << c.object;
            EXPECT_EQ(iface->text(QAccessible::Name), switched ? c.switchedName : c.name) << c.object;
            EXPECT_EQ(iface->text(QAccessible::Description), switched ? c.switchedDescription : c.description)
                << c.object;
        }
    };
    check(false);
    SwitchLanguage("Deutsch");
    check(true);
    EXPECT_EQ(ShownToolTip(*Find<QWidget>(*main, "memPreview")), "<b>Namen</b> hier eingeben");

    // The "&" is shown as it is and is no access key: nothing takes the label as a buddy.
    auto* prefixLabel = Find<QLabel>(*main, "lblPrefix");
    EXPECT_EQ(prefixLabel->text(), "Vor & nach:");
    EXPECT_EQ(prefixLabel->textFormat(), Qt::PlainText);
    EXPECT_EQ(prefixLabel->buddy(), nullptr);

    // The menu bar's items are read by their captions.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(main->menuBar());
    ASSERT_NE(bar, nullptr);
    QStringList items;
    for (int i = 0; i < bar->childCount(); ++i) {
        EXPECT_EQ(bar->child(i)->role(), QAccessible::MenuItem);
        items << bar->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(items, QStringList({"Language", "About", "Home"}));
}

TEST_F(AccessibilityTest, EveryNamedControlInTheTreeHasAName) {
    ShowMain();
    for (QObject* object : Tree(main.get())) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || widget->objectName().isEmpty() || widget->objectName().startsWith("qt_") ||
            widget->focusPolicy() == Qt::NoFocus)
            continue;
        EXPECT_FALSE(AccessibleText(widget, QAccessible::Name).trimmed().isEmpty())
            << widget->objectName().toStdString();
    }
}

TEST_F(AccessibilityTest, TheTargetLabelDescribesTheChosenFolder) {
    QTemporaryDir target;
    context->pickFolder = [&](const QString&) { return std::optional<QString>(target.path()); };
    ShowMain();
    QTest::mouseClick(Find<QPushButton>(*main, "btnBrowse"), Qt::LeftButton);
    auto* dir = Find<QLabel>(*main, "lblDir");
    EXPECT_EQ(AccessibleText(dir, QAccessible::Name), "Create Folders In");
    EXPECT_EQ(AccessibleText(dir, QAccessible::Description), Caption(target.path()));
}

TEST_F(AccessibilityTest, TheHiddenBoxIsNotOfferedWhileHidden) {
    ShowMain();
    auto* keepOnTop = Find<QCheckBox>(*main, "cbKeepOnTop");
    QSet<QObject*> tree = Tree(main.get());
    EXPECT_FALSE(tree.contains(keepOnTop));
    EXPECT_TRUE(tree.contains(Find<QLineEdit>(*main, "edPrefix")));

    // The list has a vertical scroll bar only; the horizontal one is not offered either.
    auto* list = Find<QPlainTextEdit>(*main, "memPreview");
    EXPECT_TRUE(tree.contains(list->verticalScrollBar()));
    EXPECT_FALSE(tree.contains(list->horizontalScrollBar()));

    // It is left out because it is hidden, not because of what it is.
    keepOnTop->setVisible(true);
    EXPECT_TRUE(Tree(main.get()).contains(keepOnTop));
    keepOnTop->setVisible(false);
    EXPECT_FALSE(Tree(main.get()).contains(keepOnTop));

    // Its siblings keep consistent places: each child is found at the index it is listed at.
    QAccessibleInterface* central = QAccessible::queryAccessibleInterface(main->centralWidget());
    ASSERT_NE(central, nullptr);
    for (int i = 0; i < central->childCount(); ++i)
        EXPECT_EQ(central->indexOfChild(central->child(i)), i);
}

TEST_F(AccessibilityTest, WindowsAreAnnouncedAsDialogsWithTheirTitles) {
    WriteLanguage("Deutsch.ini", "[Translations]\nFrmAbout.Caption=Versionsinfo\n");
    ShowMain();
    QAccessibleInterface* aboutIface = QAccessible::queryAccessibleInterface(about.get());
    ASSERT_NE(aboutIface, nullptr);
    EXPECT_EQ(aboutIface->role(), QAccessible::Dialog);
    about->show();
    EXPECT_EQ(aboutIface->text(QAccessible::Name), "Version Information");
    EXPECT_EQ(AccessibleText(Find<QLabel>(*about, "imgLogo"), QAccessible::Name), "Tesselmo");
    about->hide();
    SwitchLanguage("Deutsch");
    about->show();
    EXPECT_EQ(aboutIface->text(QAccessible::Name), "Versionsinfo");
    about->hide();

    ui::FolderDialog picker(QStringLiteral("Create Folders In ..."));
    picker.show();
    QAccessibleInterface* pickerIface = QAccessible::queryAccessibleInterface(&picker);
    EXPECT_EQ(pickerIface->role(), QAccessible::Dialog);
    EXPECT_EQ(pickerIface->text(QAccessible::Name), picker.windowTitle());
    EXPECT_FALSE(picker.windowTitle().isEmpty());
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(picker.Tree());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->role(), QAccessible::Tree);
    EXPECT_EQ(tree->text(QAccessible::Name), "Create Folders In ...");
    // The places are items that can be opened, closed until the user opens them.
    QAccessibleInterface* firstPlace = nullptr;
    for (int i = 0; i < tree->childCount() && !firstPlace; ++i) {
        QAccessibleInterface* item = tree->child(i);
        if (item && item->role() == QAccessible::TreeItem)
            firstPlace = item;
    }
    ASSERT_NE(firstPlace, nullptr);
    EXPECT_EQ(firstPlace->text(QAccessible::Name), picker.Tree()->model()->index(0, 0).data().toString());
    EXPECT_TRUE(firstPlace->state().expandable);
    EXPECT_FALSE(firstPlace->state().expanded);
    // OK and Cancel are on the Tab chain.
    for (QPushButton* button : picker.findChildren<QPushButton*>())
        EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << button->text().toStdString();

    // The error box, the real one, as it comes up.
    ui::SetErrorBoxHandler({});
    QAccessibleInterface* boxIface = nullptr;
    QAccessible::Role boxRole = QAccessible::NoRole;
    QString boxName;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        boxIface = QAccessible::queryAccessibleInterface(box);
        boxRole = boxIface->role();
        boxName = boxIface->text(QAccessible::Name);
        static_cast<QMessageBox*>(box)->done(QMessageBox::Ok);
    });
    ui::ShowErrorBox(QStringLiteral("Something failed"));
    ASSERT_NE(boxIface, nullptr);
    // Qt announces a message box as an alert: a dialog whose text is read at once.
    EXPECT_EQ(boxRole, QAccessible::AlertMessage);
    EXPECT_EQ(boxName, QCoreApplication::applicationName());
}

// Each message written to the status line is one name change of the label, carrying the
// text that is shown.
TEST_F(AccessibilityTest, EachStatusMessageIsAnnouncedOnce) {
    REQUIRE_ACTIVE_ACCESSIBILITY();
    ShowMain();
    auto* status = Find<QLabel>(*main, "lblMsg");
    auto* number = Find<QLineEdit>(*main, "edNumber");
    EventRecorder recorder;

    number->clear();
    QTest::mouseClick(Find<QPushButton>(*main, "btnPreview"), Qt::LeftButton);
    EXPECT_EQ(recorder.Names(status),
              std::vector<QString>({"09:05:07 Number of Folder To Create is Empty!"}));

    Recorded().clear();
    number->setFocus();
    QTest::keyClick(number, Qt::Key_X);
    QTest::keyClick(number, Qt::Key_5); // clears the warning: heard as an empty line
    QTest::keyClick(number, Qt::Key_6); // the line stays empty: nothing to hear
    EXPECT_EQ(recorder.Names(status), std::vector<QString>({"Please input digits (0-9)!", " "}));

    Recorded().clear();
    QTest::mouseClick(Find<QPushButton>(*main, "btnCreateFolders"), Qt::LeftButton);
    EXPECT_EQ(recorder.Names(status), std::vector<QString>({"09:05:07  Please select the save directory!"}));
    EXPECT_EQ(AccessibleText(status, QAccessible::Name), status->text());
}

// The status line's rule of announcing, with a clock the test moves.
TEST_F(AccessibilityTest, ProgressIsAnnouncedAtABoundedRate) {
    REQUIRE_ACTIVE_ACCESSIBILITY();
    QLabel label(QStringLiteral("    "));
    auto steady = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    context->monotonic = [&] { return steady; };
    ui::StatusLine line(label, *context);
    EventRecorder recorder;
    const auto step = std::chrono::milliseconds(100);
    // Every text follows the time stamp of the fixture's clock.
    const auto message = [&](const char* text) { line.Show({std::string(" ") + text, {}}); };
    const auto progress = [&](const QString& text) { line.ShowProgress(" " + text.toStdString()); };
    const auto heard = [](std::initializer_list<const char*> texts) {
        std::vector<QString> names;
        for (const char* text : texts)
            names.push_back(QStringLiteral("09:05:07 ") + text);
        return names;
    };

    message("Started");
    for (int i = 1; i <= 30; ++i) {
        steady += step;
        progress(QString("%1 of 30").arg(i));
    }
    EXPECT_EQ(label.text(), "09:05:07 30 of 30");
    steady += step;
    message("Done");
    // 3 s of ticks every 0.1 s: the first step, and one per two seconds after it.
    EXPECT_EQ(recorder.Names(&label), heard({"Started", "1 of 30", "21 of 30", "Done"}));

    // The same text again is heard again, but not more than once per interval.
    Recorded().clear();
    message("Done");
    steady += ui::StatusLine::RepeatInterval;
    message("Done");
    message("Done");
    EXPECT_EQ(recorder.Names(&label), heard({"Done"}));

    // A run's steps after a message are heard at once, even right after it.
    Recorded().clear();
    message("Again");
    progress("1 of 2");
    progress("2 of 2");
    message("2 of 2");
    EXPECT_EQ(recorder.Names(&label), heard({"Again", "1 of 2", "2 of 2"}));
}

// From start-up to created folders and their Undo with the keyboard alone: Tab to each
// control, Space to press a button, typed text into the boxes. Any mouse event fails it.
class KeyboardOnlyTest : public AccessibilityTest {
protected:
    void SetUp() override {
        AccessibilityTest::SetUp();
        qApp->installEventFilter(&mouseWatch);
    }
    void TearDown() override {
        qApp->removeEventFilter(&mouseWatch);
        EXPECT_EQ(mouseWatch.mouseEvents, 0) << "a mouse event was given";
        AccessibilityTest::TearDown();
    }

    void StartActive() {
        ShowMain();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    QWidget* Focus() const { return QApplication::focusWidget(); }

    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = Focus() ? Focus() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }

    void Type(const QString& text) { QTest::keyClicks(Focus(), text); }

    // Presses Tab until the named control has the focus; fails when a round through the
    // whole chain does not reach it.
    void TabTo(const char* name) {
        for (int i = 0; i < 20; ++i) {
            if (Focus() && Focus()->objectName() == QLatin1String(name))
                return;
            Press(Qt::Key_Tab);
        }
        FAIL() << name << " is not reached by Tab";
    }

    struct MouseWatch : QObject {
        int mouseEvents = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                ++mouseEvents;
                break;
            default:
                break;
            }
            return false;
        }
    } mouseWatch;
};

TEST_F(KeyboardOnlyTest, PreviewCreateAndUndoFromTheKeyboard) {
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    int picked = 0;
    context->pickFolder = [&](const QString&) {
        ++picked;
        return std::optional<QString>(target.path());
    };
    StartActive();
    ASSERT_NE(Focus(), nullptr);
    EXPECT_EQ(Focus()->objectName(), "memPreview");

    TabTo("edPrefix");
    Type("Walk");
    TabTo("edNumber");
    Press(Qt::Key_End);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Backspace);
    Type("3");
    Press(Qt::Key_Backtab);
    ASSERT_EQ(Focus()->objectName(), "btnPreview");
    Press(Qt::Key_Space);
    EXPECT_EQ(Find<QPlainTextEdit>(*main, "memPreview")->toPlainText(), "Walk1\nWalk2\nWalk3\n");

    TabTo("btnBrowse");
    Press(Qt::Key_Space);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(QApplication::activeWindow(), main.get());

    TabTo("btnCreateFolders");
    Press(Qt::Key_Space);
    const std::filesystem::path folder = ToPath(target.path());
    for (const char* name : {"Walk1", "Walk2", "Walk3"})
        EXPECT_TRUE(std::filesystem::is_directory(folder / name)) << name;
    EXPECT_EQ(StatusText(), "09:05:07   Folders has been created!");

    TabTo("btnUndo");
    Press(Qt::Key_Space);
    for (const char* name : {"Walk1", "Walk2", "Walk3"})
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    EXPECT_EQ(StatusText(), "09:05:07    Folders has been Deleted!");

    // Tab goes on round the window: nothing holds the focus.
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus()->objectName(), "memPreview");
}

TEST_F(KeyboardOnlyTest, TheMenusOpenFromTheKeyboard) {
    WriteLanguage("Deutsch.ini", "[Translations]\nFrmMain.Caption=Ordner\n");
    StartActive();

    // F10 opens the Language menu; Down and Enter choose a language.
    Press(Qt::Key_F10);
    auto* language = Find<QMenu>(*main, "Language");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == language; }, 2000));
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_EQ(main->windowTitle(), "Ordner");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Right from the open menu leads along the bar: About, then Home.
    Press(Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == language; }, 2000));
    Press(Qt::Key_Right);
    Press(Qt::Key_Return);
    EXPECT_TRUE(about->isVisible());
    about->hide();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));

    Press(Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == language; }, 2000));
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    Press(Qt::Key_Return);
    EXPECT_EQ(opened.size(), 1u);

    // Alt alone leads into the menu bar as well.
    Press(Qt::Key_Alt);
    Press(Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), language);
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);

    // Escape leaves the menu and gives the keyboard back to the window.
    Press(Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == language; }, 2000));
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The real folder picker, driven by keys: type each folder's name to find it, Right to open
// it, Enter for OK. Afterwards the main window has the keyboard again.
TEST_F(KeyboardOnlyTest, TheRealPickerIsUsedByKeyboard) {
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    const QString path = QFileInfo(target.path()).canonicalFilePath();
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (!path.startsWith(QDir::rootPath()))
        GTEST_SKIP() << "the temporary folder lies on another drive than the one the picker opens";
    for (const QString& part : parts)
        if (part.startsWith(u'.'))
            GTEST_SKIP() << "the temporary folder lies under a hidden folder, which the picker does not list";
    context->pickFolder = [this](const QString& title) {
        return ui::PickFolder(title, context->lang, context->Language());
    };
    StartActive();
    TabTo("btnBrowse");

    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ui::FolderDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QTreeView* tree = dialog->Tree();
        const auto current = [&] {
            return tree->currentIndex().data(QFileSystemModel::FilePathRole).toString();
        };
        // Down through the places to the root, or on Windows the drive the path starts with,
        // then Right to open it.
        QString reached;
        qsizetype first = 0;
        if (QDir::rootPath() != QStringLiteral("/")) {
            reached = parts.front();
            first = 1;
        }
        const QString start = reached + u'/';
        for (int row = 0; row < tree->model()->rowCount() && current() != start; ++row)
            QTest::keyClick(tree, Qt::Key_Down);
        if (current() != start)
            return;
        QTest::keyClick(tree, Qt::Key_Right);
        for (qsizetype i = first; i < parts.size(); ++i) {
            reached += u'/' + parts[i];
            // The folder's entries are listed in the background; the model gives the folder
            // an index once it is listed and shown. The pause before typing lets the last
            // search end, so the name starts a new one.
            if (!QTest::qWaitFor([&] { return dialog->Shown(reached).isValid(); }, 10000))
                break;
            QTest::qWait(QApplication::keyboardInputInterval() + 20);
            QTest::keyClicks(tree, parts[i]);
            if (current() != reached)
                break;
            if (i + 1 < parts.size())
                QTest::keyClick(tree, Qt::Key_Right);
        }
        driven = current() == path;
        QTest::keyClick(tree, Qt::Key_Return);
        if (QApplication::activeModalWidget() == dialog)
            dialog->reject();
    });
    Press(Qt::Key_Space);
    ASSERT_TRUE(driven) << "the picker did not reach " << path.toStdString();
    EXPECT_EQ(Find<QLabel>(*main, "lblDir")->text(), Caption(path));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main.get(); }, 2000));
}

} // namespace
} // namespace tesselmo::testing
