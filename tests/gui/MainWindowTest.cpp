/*
 * Drives the main window of a folder-naming tool through its widgets and checks what the user
 * would see: the preview list, the status line and the error box. A test puts values into the
 * edits, clicks a button, then reads the list and StatusText, which shows the text of lblMsg. The
 * fixture supplies the window, a settable clock in now, and the errors list that collects error
 * box texts. Keys sent as events pass the digit filter, while setText and insert bypass it, so
 * tests choose between them deliberately. The last two tests need no window and exercise the error
 * box helpers directly.
 */
#include "GuiFixture.h"

#include "window/ErrorBox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace tesselmo::testing {
namespace {

class MainWindowTest : public ShownMainTest {
protected:
    // Sends one key event per character, so the window's digit filter judges each one separately.
    // Use setText instead when a test needs a value the filter would refuse, such as "-2" or
    // "abc".
    void Type(const char* box, const QString& text) {
        Edit(box)->setFocus();
        QTest::keyClicks(Edit(box), text);
    }
};

TEST_F(MainWindowTest, StartsWithTheDocumentedLayoutAndState) {
    EXPECT_EQ(main->windowTitle(), "Tesselmo");
    EXPECT_EQ(main->centralWidget()->size(), QSize(444, 429));
    EXPECT_EQ(Edit("edNumber")->text(), "10");
    EXPECT_EQ(Edit("edStartingNumber")->text(), "1");
    EXPECT_TRUE(Edit("edPrefix")->text().isEmpty());
    EXPECT_TRUE(Edit("edPostfix")->text().isEmpty());
    EXPECT_TRUE(Find<QCheckBox>(*main, "cbPadZeros")->isChecked());
    EXPECT_TRUE(List()->toPlainText().isEmpty());
    EXPECT_EQ(List()->toolTip(), "You can directly enter  folder(s) name here!");
    EXPECT_EQ(Find<QLabel>(*main, "lblDir")->text(), "Not Selected Yet");
    // Four blanks are the untouched state of the status line. Later tests compare with them to
    // prove that nothing was written, which differs from the empty text left by an accepted digit.
    EXPECT_EQ(StatusText(), "    ");

    // The keep-on-top box reads checked but is never shown, and the window is ordinary.
    auto* keepOnTop = Find<QCheckBox>(*main, "cbKeepOnTop");
    EXPECT_TRUE(keepOnTop->isChecked());
    EXPECT_FALSE(keepOnTop->isVisible());
    EXPECT_FALSE(main->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(main->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    const QStringList expectedMenu = {"Language", "About", "Home"};
    QStringList menu;
    for (QAction* action : main->menuBar()->actions())
        menu << action->text();
    EXPECT_EQ(menu, expectedMenu);

    for (const char* group : {"gbFolderName", "gbPreview", "gbCreateFoldersIn"}) {
        EXPECT_TRUE(Find<QGroupBox>(*main, group)->font().bold()) << group;
    }
    EXPECT_FALSE(Find<QPushButton>(*main, "btnPreview")->font().bold());
    EXPECT_FALSE(Find<QPushButton>(*main, "btnUndo")->isDefault());
}

TEST_F(MainWindowTest, TabVisitsTheControlsInOrderAndSkipsTheHiddenBox) {
    // The first name is repeated at the end, so the walk also checks that focus wraps round from
    // the last control to the first.
    const std::vector<const char*> order = {
        "memPreview",       "edPrefix",        "btnPreview", "edNumber",         "cbPadZeros", "edPostfix",
        "edStartingNumber", "btnClearPreview", "btnBrowse",  "btnCreateFolders", "btnUndo",    "memPreview"};
    QWidget* widget = Find<QWidget>(*main, order[0]);
    for (std::size_t i = 1; i < order.size(); ++i) {
        widget = widget->nextInFocusChain();
        // The focus chain also holds containers, labels and hidden widgets, so this loop steps
        // over whatever Tab would not stop at. The chain is circular, so the loop ends as long as
        // one visible widget accepts Tab.
        while (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible() ||
               !(widget->focusPolicy() & Qt::TabFocus))
            widget = widget->nextInFocusChain();
        EXPECT_EQ(widget->objectName(), order[i]) << "after " << order[i - 1];
    }
}

TEST_F(MainWindowTest, NumberBoxesTakeDigitsAndBackspaceOnly) {
    for (const char* box : {"edNumber", "edStartingNumber"}) {
        Edit(box)->clear();
        Type(box, "a");
        EXPECT_EQ(Edit(box)->text(), "") << box;
        EXPECT_EQ(StatusText(), "Please input digits (0-9)!");

        Type(box, "7");
        EXPECT_EQ(Edit(box)->text(), "7");
        // An accepted key clears the earlier refusal, so the message describes the latest typed
        // character only.
        EXPECT_EQ(StatusText(), "");

        // Return and Escape carry a control character as their text, so the filter treats them
        // like a letter and refuses them.
        QTest::keyClick(Edit(box), Qt::Key_Return);
        EXPECT_EQ(Edit(box)->text(), "7");
        EXPECT_EQ(StatusText(), "Please input digits (0-9)!");

        QTest::keyClick(Edit(box), Qt::Key_Escape);
        EXPECT_EQ(StatusText(), "Please input digits (0-9)!");
        // Keys that type nothing leave the status line as it is.
        QTest::keyClick(Edit(box), Qt::Key_Left);
        EXPECT_EQ(StatusText(), "Please input digits (0-9)!");

        // The Left key above put the cursor before the 7, where Backspace would have nothing to
        // delete. End moves it behind the digit again.
        QTest::keyClick(Edit(box), Qt::Key_End);
        QTest::keyClick(Edit(box), Qt::Key_Backspace);
        EXPECT_EQ(Edit(box)->text(), "");
        EXPECT_EQ(StatusText(), "");

        // Each character is judged alone: the minus sign is refused, 5 is accepted and the blank
        // is refused, leaving "5".
        Type(box, "-5 ");
        EXPECT_EQ(Edit(box)->text(), "5");
    }
    Edit("edNumber")->clear();
    Type("edNumber", "5");

    // Text that arrives otherwise than by typing is not filtered.
    Edit("edNumber")->insert("x y");
    EXPECT_EQ(Edit("edNumber")->text(), "5x y");
}

// The edit shortcuts in a number box. A combination with Ctrl types a control character,
// which the filter refuses with its message like any other: the box keeps its text, its
// selection and the clipboard. Keys that type nothing reach the box unfiltered and leave
// the status line as it was.
TEST_F(MainWindowTest, EditShortcutsInANumberBoxAreFilteredWhenTheyTypeACharacter) {
    const QString refused = "Please input digits (0-9)!";
    // Differs from both the refusal and the empty text, so a case can tell whether the status line
    // was replaced, cleared or left alone.
    const QString kept = "09:00:00 earlier message";
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;      // of the box afterwards; it starts as "1234" with "23" selected
        QString status;    // afterwards; it starts as kept
        QString clipboard; // afterwards; it starts as "99"
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // The edits act on "1234" with "23" selected. Shift+Insert replaces the selection with the
    // clipboard's "99", giving "1994", and a typed 7 gives "174". Ctrl+Delete extends the
    // selection to the end of the word before deleting, so "234" goes and "1" remains.
    const std::vector<Case> cases = {
        {"Ctrl+Backspace", Qt::Key_Backspace, ctrl, "1234", refused, "99"},
        {"Ctrl+Shift+Backspace", Qt::Key_Backspace, ctrlShift, "1234", refused, "99"},
        {"Ctrl+Z", Qt::Key_Z, ctrl, "1234", refused, "99"},
        {"Ctrl+Shift+Z", Qt::Key_Z, ctrlShift, "1234", refused, "99"},
        {"Ctrl+Y", Qt::Key_Y, ctrl, "1234", refused, "99"},
        {"Ctrl+X", Qt::Key_X, ctrl, "1234", refused, "99"},
        {"Ctrl+C", Qt::Key_C, ctrl, "1234", refused, "99"},
        {"Ctrl+V", Qt::Key_V, ctrl, "1234", refused, "99"},
        {"Ctrl+A", Qt::Key_A, ctrl, "1234", refused, "99"},
        {"Ctrl+K", Qt::Key_K, ctrl, "1234", refused, "99"},
        {"Ctrl+U", Qt::Key_U, ctrl, "1234", refused, "99"},
        {"Ctrl+[", Qt::Key_BracketLeft, ctrl, "1234", refused, "99"},
        {"Ctrl+Return", Qt::Key_Return, ctrl, "1234", refused, "99"},
        {"Ctrl+Space", Qt::Key_Space, ctrl, "1234", refused, "99"},
        {"Ctrl+5 types nothing", Qt::Key_5, ctrl, "1234", kept, "99"},
        {"Ctrl+Left moves", Qt::Key_Left, ctrl, "1234", kept, "99"},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "14", kept, "99"},
        {"Ctrl+Delete", Qt::Key_Delete, ctrl, "1", kept, "99"},
        {"Shift+Delete cuts", Qt::Key_Delete, Qt::ShiftModifier, "14", kept, "23"},
        {"Ctrl+Insert copies", Qt::Key_Insert, ctrl, "1234", kept, "23"},
        {"Shift+Insert pastes", Qt::Key_Insert, Qt::ShiftModifier, "1994", kept, "99"},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "14", "", "99"},
        {"a digit", Qt::Key_7, Qt::NoModifier, "174", "", "99"},
    };
    for (const char* box : {"edNumber", "edStartingNumber"}) {
        for (const Case& c : cases) {
            const std::string where = std::string(box) + " " + c.what;
            // Every case starts from the same clipboard, text, selection and status, because
            // earlier cases change them: the cut and copy cases, for instance, leave "23" on the
            // clipboard.
            QGuiApplication::clipboard()->setText("99");
            Edit(box)->setText("1234");
            // The arguments are start and length, so this selects "23" and leaves the cursor
            // behind the 3.
            Edit(box)->setSelection(1, 2);
            Edit(box)->setFocus();
            Find<QLabel>(*main, "lblMsg")->setText(kept);
            QTest::keyClick(Edit(box), c.key, c.modifiers);
            EXPECT_EQ(Edit(box)->text(), c.text) << where;
            EXPECT_EQ(StatusText(), c.status) << where;
            EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboard) << where;
            // The selection is compared only for refused keys. Ctrl+Left also leaves the text at
            // "1234", but it moves the cursor and so drops the selection; its unchanged status
            // keeps it out of this check.
            if (c.text == "1234" && c.status == refused) {
                EXPECT_EQ(Edit(box)->selectedText(), "23") << where;
            }
        }
    }
}

TEST_F(MainWindowTest, DigitFilterMessageFollowsTheLanguage) {
    WriteLanguage("English.ini", "[Messages]\nInputDigits=Digits only!\n");
    Type("edNumber", "q");
    EXPECT_EQ(StatusText(), "Digits only!");
}

TEST_F(MainWindowTest, PreviewFillsTheListFromTheInputs) {
    Click("btnPreview");
    // Padding is on here and in the next preview, yet only this one shows zeros. The count 10 has
    // two digits, so 1 becomes 01; the count 3 has one digit, so 8, 9 and 10 stay as they are
    // although the last number is longer.
    EXPECT_EQ(List()->toPlainText(), "01\n02\n03\n04\n05\n06\n07\n08\n09\n10\n");
    EXPECT_EQ(StatusText(), "    ");

    // The outer blanks of the prefix and postfix must not reach the names: " Photo_" and "_raw "
    // give "Photo_8_raw".
    Edit("edPrefix")->setText(" Photo_");
    Edit("edPostfix")->setText("_raw ");
    Edit("edNumber")->setText("3");
    Edit("edStartingNumber")->setText("8");
    Click("btnPreview");
    EXPECT_EQ(List()->toPlainText(), "Photo_8_raw\nPhoto_9_raw\nPhoto_10_raw\n");

    Find<QCheckBox>(*main, "cbPadZeros")->setChecked(false);
    Edit("edPrefix")->clear();
    Edit("edPostfix")->clear();
    // A leading zero in the count is accepted, so "05" means five names, and a negative start
    // counts up through zero: -2, -1, 0, 1, 2.
    Edit("edNumber")->setText("05");
    Edit("edStartingNumber")->setText("-2");
    Click("btnPreview");
    EXPECT_EQ(List()->toPlainText(), "-2\n-1\n0\n1\n2\n");
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindowTest, EmptyBoxesAreReportedAndTheListIsKept) {
    List()->setPlainText("mine\n");
    Edit("edNumber")->clear();
    Click("btnPreview");
    EXPECT_EQ(StatusText(), "09:05:07 Number of Folder To Create is Empty!");
    EXPECT_EQ(List()->toPlainText(), "mine\n");

    Edit("edNumber")->setText("5");
    Edit("edStartingNumber")->clear();
    // Moving the clock shows that the time stamp is taken when the message is written, and that
    // the second message replaced the first.
    now = {23, 0, 1};
    Click("btnPreview");
    EXPECT_EQ(StatusText(), "23:00:01 Starting Enumeration Value is Empty!");
    EXPECT_EQ(List()->toPlainText(), "mine\n");

    // A successful preview keeps whatever the status line showed.
    Edit("edStartingNumber")->setText("1");
    Click("btnPreview");
    EXPECT_EQ(StatusText(), "23:00:01 Starting Enumeration Value is Empty!");
    EXPECT_EQ(List()->toPlainText(), "1\n2\n3\n4\n5\n");
}

TEST_F(MainWindowTest, ABadNumberEmptiesTheListAndShowsTheErrorBox) {
    List()->setPlainText("mine\n");
    Edit("edNumber")->setText("abc");
    Click("btnPreview");
    // Asserted rather than expected, because indexing errors below would be out of range if no box
    // had been shown.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "''abc'' is not a valid integer value.");
    EXPECT_EQ(errorTitles[0], QCoreApplication::applicationName());
    EXPECT_TRUE(List()->toPlainText().isEmpty());
    EXPECT_EQ(StatusText(), "    ");

    // With both boxes invalid, the single new error names "a", so the starting number is the one
    // reported.
    Edit("edNumber")->setText("b");
    Edit("edStartingNumber")->setText("a");
    Click("btnPreview");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], "''a'' is not a valid integer value.");

    // The program goes on: the next preview works.
    Edit("edNumber")->setText("2");
    Edit("edStartingNumber")->setText("1");
    Click("btnPreview");
    EXPECT_EQ(List()->toPlainText(), "1\n2\n");
}

// Once both number boxes hold text, whatever refuses the preview leaves no list behind, so
// Create cannot make an older list's folders; only an empty box keeps the list.
TEST_F(MainWindowTest, EveryRefusalOnceBothNumbersAreTypedEmptiesTheList) {
    struct Case {
        const char* what;
        QString prefix;
        QString count;
        QString start;
        QString status; // the status line afterwards; it starts as "before"
        QString error;  // the error box's text, if one is shown
        bool listKept;
    };
    const QString past = "09:05:07 The folder numbers would go past 2147483647!";
    const QString tooMany = "09:05:07 At most 1000000 folder names can be previewed at once!";
    // The last number is start + count - 1, so 2 from 2147483647 and 3 from 2147483646 both reach
    // 2147483648, one too many. A count of 2147483647 from 1 ends exactly on the largest number
    // and is refused by the name limit instead. A million names are within that limit, but a
    // 1000-character prefix makes about a billion characters, far over 64 MiB. Blanks do not count
    // as an empty box; they go on to number parsing and fail there.
    const Case cases[] = {
        {"one past the largest number", "", "2", "2147483647", past, {}, false},
        {"a longer run past it", "", "3", "2147483646", past, {}, false},
        {"one name more than the limit", "", "1000001", "1", tooMany, {}, false},
        {"the largest count", "", "2147483647", "1", tooMany, {}, false},
        {"a million names too long",
         QString(1000, u'x'),
         "1000000",
         "1",
         "09:05:07 The folder names would take more than 64 MiB of text!",
         {},
         false},
        {"a count that is no number", "", "abc", "1", "before", "''abc'' is not a valid integer value.",
         false},
        {"a start that is no number", "", "5", "a", "before", "''a'' is not a valid integer value.", false},
        {"a count of blanks", "", "   ", "1", "before", "''   '' is not a valid integer value.", false},
        {"a count past 32 bits", "", "2147483648", "1", "before",
         "''2147483648'' is not a valid integer value.", false},
        {"an empty count", "", "", "1", "09:05:07 Number of Folder To Create is Empty!", {}, true},
        {"an empty start", "", "5", "", "09:05:07 Starting Enumeration Value is Empty!", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list of errors grows over the whole test, so it is emptied here to let each case
        // count only its own.
        errors.clear();
        List()->setPlainText("mine\n");
        Find<QLabel>(*main, "lblMsg")->setText("before");
        Edit("edPrefix")->setText(c.prefix);
        Edit("edNumber")->setText(c.count);
        Edit("edStartingNumber")->setText(c.start);
        Click("btnPreview");
        EXPECT_EQ(List()->toPlainText(), c.listKept ? "mine\n" : "");
        EXPECT_EQ(StatusText(), c.status);
        if (c.error.isEmpty()) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], c.error);
        }
        // The emptied list is a new one: undo in the list does not bring the old one back.
        if (!c.listKept) {
            List()->undo();
            EXPECT_EQ(List()->toPlainText(), "");
        }
    }
}

// What the refusal protects: Create after it makes none of the earlier list's folders.
TEST_F(MainWindowTest, CreateAfterARefusedPreviewMakesNothing) {
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    // Replaces the folder dialog, so Browse returns at once with the temporary folder. The lambda
    // refers to target, so it may be called only while this test body runs.
    context->pickFolder = [&](const QString&) { return std::optional<QString>(target.path()); };
    Click("btnBrowse");
    // This preview succeeds and leaves ten names in the list, so there is something for Create to
    // make if the refused preview fails to empty it.
    Click("btnPreview");
    Edit("edNumber")->setText("2");
    Edit("edStartingNumber")->setText("2147483647");
    Click("btnPreview");
    Click("btnCreateFolders");
    // Create reports success for an empty list too, so the message proves nothing about folders;
    // the directory check that follows does.
    EXPECT_EQ(StatusText(), "09:05:07   Folders has been created!");
    EXPECT_TRUE(std::filesystem::is_empty(ToPath(target.path())));
}

TEST_F(MainWindowTest, ClearPreviewEmptiesOnlyTheList) {
    Click("btnPreview");
    Find<QLabel>(*main, "lblMsg")->setText("kept");
    Click("btnClearPreview");
    EXPECT_TRUE(List()->toPlainText().isEmpty());
    EXPECT_EQ(StatusText(), "kept");
    EXPECT_EQ(Edit("edNumber")->text(), "10");
}

TEST_F(MainWindowTest, MessagesAreLookedUpInTheLanguageFileWhenWritten) {
    Edit("edNumber")->clear();
    Click("btnPreview");
    EXPECT_EQ(StatusText(), "09:05:07 Number of Folder To Create is Empty!");
    // Written after the window has already shown a message, so the new text can appear only if the
    // file is read at each use. Quotes keep the two leading blanks of the value, and an empty
    // value falls back to the built-in text.
    WriteLanguage("English.ini", "[Messages]\nNumberOfFolder=\"  Wie viele?\"\nStartingNumber=\n");
    Click("btnPreview");
    EXPECT_EQ(StatusText(), "09:05:07   Wie viele?");
    Edit("edNumber")->setText("1");
    Edit("edStartingNumber")->clear();
    Click("btnPreview");
    EXPECT_EQ(StatusText(), "09:05:07 Starting Enumeration Value is Empty!");
}

TEST(ErrorBox, PeriodIsAddedAfterALetterOrDigitOnly) {
    // Only the last character decides. The accented letter shows that letters outside ASCII count
    // as well, and the empty string, which has no last character, must come back unchanged.
    const std::vector<std::pair<QString, QString>> cases = {
        {"value", "value."}, {"5", "5."}, {"done!", "done!"}, {"end.", "end."},
        {"a ", "a "},        {"", ""},    {"x)", "x)"},       {"\u00e9", "\u00e9."},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ui::WithPeriod(in), out) << in.toStdString();
}

// An object whose event handler fails, as a window's handler may.
class FailingObject : public QObject {
public:
    bool event(QEvent* event) override {
        // Only the user event throws; other events take the normal QObject path, so the object can
        // be created and destroyed without trouble.
        if (event->type() == QEvent::User)
            throw std::runtime_error("failed in an event");
        return QObject::event(event);
    }
};

TEST(ErrorBox, AnExceptionInAHandlerIsShownAndTheProgramGoesOn) {
    std::vector<QString> shown;
    // The handler stays installed beyond this test and refers to the local list, so it has to be
    // removed before the function returns.
    ui::SetErrorBoxHandler([&](const QString&, const QString& text) { shown.push_back(text); });
    bool after = false;
    ui::RunGuarded([] { throw std::runtime_error("broken"); });
    // A thrown value that is not a std::exception has no text to show, so a fixed message stands
    // in for it.
    ui::RunGuarded([] { throw 42; });
    ui::RunGuarded([&] { after = true; });
    // Through the application object, which guards every event it delivers.
    FailingObject failing;
    QEvent event(QEvent::User);
    // sendEvent delivers synchronously, so the error has reached the list before the handler is
    // removed on the next line.
    QCoreApplication::sendEvent(&failing, &event);
    ui::SetErrorBoxHandler({});
    // The order matches the order of the throws, and each text has gained its period. The guarded
    // call that does not throw adds no entry.
    EXPECT_EQ(shown, (std::vector<QString>{"broken.", "Unknown error.", "failed in an event."}));
    EXPECT_TRUE(after);
}

} // namespace
} // namespace tesselmo::testing
