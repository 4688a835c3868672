// Switching the language through the menu, as the user does it, and what each switch
// leaves in the main window.

#include "GuiFixture.h"

#include "lang/Messages.h"
#include "settings/IntervalDialog.h"
#include "settings/TaskListDialog.h"
#include "window/WidgetWindow.h"
#include "settings/FolderDialog.h"
#include "window/MenuText.h"
#include "window/TextConv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QWindow>

namespace tesselmo::testing {
namespace {

// Drives the real main window with language files the test writes itself. A case writes its files
// first, then builds the window with CreateMain, switches by picking or triggering an item, and
// compares titles, captions, hints and the status line with the file's text. Two kinds of text
// behave differently: window texts stay as they are when a language has no key for them, while
// messages are looked up when written and fall back to the built-in wording. The helpers find
// controls by object name, so they go on working after the visible captions have been translated.
class LanguageSwitchTest : public GuiTest {
protected:
    QMenu* LanguageMenu() { return Find<QMenu>(*main, "Language"); }

    // Returns the captions in menu order. They pass through MenuCaption because an action's raw
    // text is not the plain name when that name holds an ampersand: "Tom & Jerry" must come back
    // without any escaping.
    QStringList LanguageItems() {
        QStringList captions;
        for (QAction* action : LanguageMenu()->actions())
            captions << ui::MenuCaption(*action);
        return captions;
    }

    QString LabelText(const char* name) { return Find<QLabel>(*main, name)->text(); }
    QString ButtonText(const char* name) { return Find<QAbstractButton>(*main, name)->text(); }

    // Preview with an empty count writes a message of the main window.
    QString CountMissingMessage() {
        // The count box starts at "10", so it has to be emptied or the preview would not complain.
        // The call leaves the box empty and overwrites the status line, so a test that cares about
        // an earlier status text has to check it first.
        Find<QLineEdit>(*main, "edNumber")->setText(QString());
        Find<QPushButton>(*main, "btnPreview")->click();
        return StatusText();
    }
};

// Starts with a UTF-8 byte order mark, so the tests that use it also show that the mark does not
// spoil the first section header. Keys are an object name plus a property. There is deliberately
// no lblMsg key here: the menu switch test counts on the status line surviving this file.
const char* const GermanFile = "\xEF\xBB\xBF[Translations]\n"
                               "FrmMain.Caption=Ordner-Generator\n"
                               "lblPrefix.Caption=Präfix:\n"
                               "btnPreview.Caption=Vorschau\n"
                               "gbPreview.Caption=Vorschau\n"
                               "cbPadZeros.Caption=Mit Nullen\n"
                               "Language.Caption=Sprache\n"
                               "memPreview.Hint=Namen hier eingeben\n"
                               "[Messages]\n"
                               "NumberOfFolder=Die Anzahl fehlt!\n";

TEST_F(LanguageSwitchTest, WithoutAnyLanguageFileTheBuiltInTextsStandAndTheMenuIsEmpty) {
    CreateMain();
    // With no file at all the language in force is still named "English"; the name does not depend
    // on English.ini being there.
    EXPECT_EQ(main->Language(), "English");
    EXPECT_TRUE(LanguageMenu()->actions().isEmpty());
    EXPECT_EQ(main->windowTitle(), "Tesselmo");
    EXPECT_EQ(LabelText("lblPrefix"), "Prefix:");
    // The built-in status text is four blanks, not an empty string. It is checked before
    // CountMissingMessage, which replaces it.
    EXPECT_EQ(LabelText("lblMsg"), "    ");
    EXPECT_EQ(CountMissingMessage(), "09:05:07 Number of Folder To Create is Empty!");
}

TEST_F(LanguageSwitchTest, EnglishFileIsAppliedAtStartAndOtherFilesOnlyListed) {
    WriteLanguage("English.ini",
                  "[Translations]\nlblPrefix.Caption=Name prefix:\nFrmMain.Caption=Folder Maker\n"
                  "[Messages]\nNumberOfFolder=How many folders?\n");
    // Written before the window is built, so it is there to be listed, yet none of its texts may
    // show: only the English file is applied at start.
    WriteLanguage("Deutsch.ini", GermanFile);
    CreateMain();
    EXPECT_EQ(main->Language(), "English");
    EXPECT_EQ(main->windowTitle(), "Folder Maker");
    EXPECT_EQ(LabelText("lblPrefix"), "Name prefix:");
    // English.ini has no key for this button, so the built-in caption remains beside the
    // translated ones.
    EXPECT_EQ(ButtonText("btnPreview"), "Preview");
    QStringList items = LanguageItems();
    // Sorted because this test is about which languages are listed, not in what order.
    items.sort();
    EXPECT_EQ(items, (QStringList{"Deutsch", "English"}));
    // The items carry no object name, so a key made from name and property shrinks to ".Caption"
    // for them. The test with the bare caption key builds on this.
    for (QAction* item : LanguageMenu()->actions()) {
        EXPECT_TRUE(item->objectName().isEmpty());
        EXPECT_FALSE(item->isCheckable());
        EXPECT_EQ(item->parent(), main.get());
    }
    EXPECT_EQ(CountMissingMessage(), "09:05:07 How many folders?");
}

TEST_F(LanguageSwitchTest, MenuSwitchTranslatesAtOnceAndALanguageLackingKeysKeepsTheEarlierTexts) {
    WriteLanguage("Deutsch.ini", GermanFile);
    WriteLanguage("Partial.ini", "[Translations]\nbtnPreview.Caption=Show\n");
    CreateMain();
    // A recognisable text, so that a switch which rewrote or cleared the status line would be
    // noticed.
    Find<QLabel>(*main, "lblMsg")->setText("09:00:00 earlier message");

    ChooseLanguage("Deutsch");
    EXPECT_EQ(main->Language(), "Deutsch");
    EXPECT_EQ(main->windowTitle(), "Ordner-Generator");
    EXPECT_EQ(LabelText("lblPrefix"), "Präfix:");
    EXPECT_EQ(ButtonText("btnPreview"), "Vorschau");
    EXPECT_EQ(Find<QGroupBox>(*main, "gbPreview")->title(), "Vorschau");
    EXPECT_EQ(ButtonText("cbPadZeros"), "Mit Nullen");
    EXPECT_EQ(LanguageMenu()->title(), "Sprache");
    EXPECT_EQ(ShownToolTip(*Find<QWidget>(*main, "memPreview")), "Namen hier eingeben");
    EXPECT_EQ(LabelText("lblMsg"), "09:00:00 earlier message")
        << "a file without the key keeps the status line";
    EXPECT_EQ(CountMissingMessage(), "09:05:07 Die Anzahl fehlt!");

    // Partial.ini translates one button only. The other window texts stay German instead of going
    // back to English, so what the window shows depends on the languages chosen before.
    ChooseLanguage("Partial");
    EXPECT_EQ(main->Language(), "Partial");
    EXPECT_EQ(main->windowTitle(), "Ordner-Generator");
    EXPECT_EQ(LabelText("lblPrefix"), "Präfix:");
    EXPECT_EQ(ButtonText("btnPreview"), "Show");
    EXPECT_EQ(LanguageMenu()->title(), "Sprache");
    // This is still the message CountMissingMessage left under the German file, not a new one.
    EXPECT_EQ(LabelText("lblMsg"), "09:05:07 Die Anzahl fehlt!") << "a switch writes no message";
    // Messages, unlike window texts, fall back to the built-in text at once.
    EXPECT_EQ(CountMissingMessage(), "09:05:07 Number of Folder To Create is Empty!");
}

// A nameless item looks up "" + ".Caption", so this one key hits both language items, whichever
// file each stands for.
TEST_F(LanguageSwitchTest, BareCaptionKeyRenamesTheItemsAndAClickTakesTheNewName) {
    WriteLanguage("Odd.ini", "[Translations]\n.Caption=Renamed\nlblPrefix.Caption=Odd prefix\n");
    WriteLanguage("Deutsch.ini", GermanFile);
    CreateMain();
    ChooseLanguage("Odd");
    EXPECT_EQ(LanguageItems(), (QStringList{"Renamed", "Renamed"}));
    EXPECT_EQ(LanguageMenu()->title(), "Language") << "the named item has its own key";

    // A click takes the item's present caption as the language name. The language becomes
    // "Renamed", for which no file was written: the label keeps the text from Odd.ini and the
    // message falls back to the built-in one. Both items now read the same, so it does not matter
    // which comes first.
    LanguageMenu()->actions().first()->trigger();
    EXPECT_EQ(main->Language(), "Renamed");
    EXPECT_EQ(LabelText("lblPrefix"), "Odd prefix");
    EXPECT_EQ(CountMissingMessage(), "09:05:07 Number of Folder To Create is Empty!");
}

// Qt reads "&" in a caption as an access key and "&&" as one ampersand, and in a window title it
// treats "[*]" as the place of the modified marker. The file's texts must get past all of these
// unchanged, and so must a file name that ends up as a menu caption.
TEST_F(LanguageSwitchTest, AmpersandsAreShownAsTheyAreAndNeverBecomeAccessKeys) {
    WriteLanguage("Tom & Jerry.ini", "[Translations]\n"
                                     "btnPreview.Caption=Look && see\n"
                                     "cbPadZeros.Caption=Zeros & more\n"
                                     "gbPreview.Caption=&Preview\n"
                                     "About.Caption=A&bout\n"
                                     "lblPrefix.Caption=Pre & fix\n"
                                     "FrmMain.Caption=Cat & Mouse [*] [*][*]\n"
                                     "[Messages]\nNumberOfFolder=Count & more!\n");
    CreateMain();
    EXPECT_EQ(LanguageItems(), QStringList{"Tom & Jerry"});
    QAction* item = LanguageMenu()->actions().first();
    // An empty result means Qt sees no access key in the raw text; unescaped, the blank after the
    // ampersand in "Tom & Jerry" could be taken for one.
    EXPECT_TRUE(QKeySequence::mnemonic(item->text()).isEmpty());

    item->trigger();
    EXPECT_EQ(main->Language(), "Tom & Jerry");
    EXPECT_EQ(CountMissingMessage(), "09:05:07 Count & more!");

    // Compares what the user sees with the file's text, character for character: "Look && see"
    // must show both ampersands, not one.
    for (const auto& [name, caption] : std::map<std::string, QString>{{"btnPreview", "Look && see"},
                                                                      {"cbPadZeros", "Zeros & more"},
                                                                      {"gbPreview", "&Preview"},
                                                                      {"About", "A&bout"},
                                                                      {"lblPrefix", "Pre & fix"},
                                                                      {"FrmMain", "Cat & Mouse [*] [*][*]"}})
        EXPECT_EQ(Shown(*main, name, ".Caption"), caption) << name;

    // Looks at the raw Qt texts this time, since an access key is made from those and not from the
    // caption as shown.
    for (const QString& shown :
         {ButtonText("btnPreview"), ButtonText("cbPadZeros"), Find<QGroupBox>(*main, "gbPreview")->title(),
          Find<QAction>(*main, "About")->text(), item->text()})
        EXPECT_TRUE(QKeySequence::mnemonic(shown).isEmpty()) << shown.toStdString();

    // Asking for the id creates the native window; before that windowHandle() is null, as the
    // window has not been shown. The native title is checked because Qt handles the markers on the
    // way there: left alone, it would drop the single "[*]" and turn the pair into one.
    main->winId();
    EXPECT_EQ(main->windowHandle()->title(), "Cat & Mouse [*] [*][*]");
}

// Of the controls that take a hint, only the preview list shows it, as its tooltip; the
// push buttons of every window keep the hint a language file gives them without showing it.
TEST_F(LanguageSwitchTest, OnlyThePreviewListShowsItsHint) {
    // The button hints are numbered in the order in which the table below visits the buttons. A
    // button added to one must be added at the same place in the other.
    WriteLanguage("Hints.ini", "[Translations]\nmemPreview.Hint=Namen hier eingeben\n"
                               "btnPreview.Hint=h1\nbtnClearPreview.Hint=h2\nbtnBrowse.Hint=h3\n"
                               "btnCreateFolders.Hint=h4\nbtnUndo.Hint=h5\nbtnSave.Hint=h6\n"
                               "btnAddTask.Hint=h7\nbtnClean.Hint=h8\nbtnOK.Hint=h9\nbtnCancel.Hint=h10\n");
    CreateMain();
    IntervalDialog interval(*context);
    TaskListDialog addTask(*context);
    ui::FolderDialog picker(QStringLiteral("Create Folders In ..."));
    ChooseLanguage("Hints");
    interval.show();
    addTask.show();
    // The picker is built from a title alone, without the context, so the test translates it
    // directly.
    ui::TranslateWindow(picker, context->lang, "Hints");

    EXPECT_EQ(ShownToolTip(*Find<QWidget>(*main, "memPreview")), "Namen hier eingeben");
    const std::vector<std::pair<QWidget*, std::vector<const char*>>> buttons = {
        {main.get(), {"btnPreview", "btnClearPreview", "btnBrowse", "btnCreateFolders", "btnUndo"}},
        {&interval, {"btnSave"}},
        {&addTask, {"btnAddTask", "btnClean"}},
        {&picker, {"btnOK", "btnCancel"}},
    };
    // Counts on across the windows: the main window uses h1 to h5, so btnSave, the first button of
    // the next window, must hold h6.
    int hint = 0;
    for (const auto& [window, names] : buttons) {
        for (const char* name : names) {
            auto* button = Find<QPushButton>(*window, name);
            EXPECT_TRUE(button->toolTip().isEmpty()) << name;
            EXPECT_EQ(UnshownHint(*window, name), QString("h%1").arg(++hint)) << name;
        }
    }
}

TEST_F(LanguageSwitchTest, TextsWithoutAKeyAreLeftExactlyAsTheyAre) {
    // Texts set by the program, not by a language file: an access-key marker and the place
    // of the modified marker survive any number of switches to a language without them.
    WriteLanguage("Other.ini", "[Translations]\nlblPrefix.Caption=P\n");
    CreateMain();
    // Set through Qt directly, so this "&" is a real access key, unlike one that comes from a
    // language file.
    Find<QPushButton>(*main, "btnPreview")->setText("&Preview");
    main->setWindowTitle("Tesselmo [*]");
    ChooseLanguage("Other");
    // The second switch matters: code that read a text, escaped it and wrote it back would make
    // "&&Preview" out of "&Preview" and add more with each switch.
    ChooseLanguage("Other");
    EXPECT_EQ(Find<QPushButton>(*main, "btnPreview")->text(), "&Preview");
    EXPECT_EQ(main->windowTitle(), "Tesselmo [*]");
    EXPECT_EQ(LabelText("lblPrefix"), "P");
}

TEST_F(LanguageSwitchTest, MarkupFromALanguageFileIsShownAsText) {
    WriteLanguage("Markup.ini", "[Translations]\nlblPrefix.Caption=<b>x</b>\nlblMsg.Caption=<i>status</i>\n"
                                "memPreview.Hint=<b>tip</b>  two  blanks\nbtnPreview.Hint=<u>u</u>\n");
    CreateMain();
    ChooseLanguage("Markup");
    // The format is checked as well as the text, since a QLabel in its default automatic format
    // would draw "<b>x</b>" in bold while text() still returned the tags.
    for (const char* name : {"lblPrefix", "lblMsg"})
        EXPECT_EQ(Find<QLabel>(*main, name)->textFormat(), Qt::PlainText) << name;
    EXPECT_EQ(LabelText("lblPrefix"), "<b>x</b>");
    EXPECT_EQ(LabelText("lblMsg"), "<i>status</i>");
    // The double blanks are part of the check, because rich text would run them together into one.
    EXPECT_EQ(ShownToolTip(*Find<QWidget>(*main, "memPreview")), "<b>tip</b>  two  blanks");
    EXPECT_TRUE(Find<QWidget>(*main, "btnPreview")->toolTip().isEmpty());
    EXPECT_EQ(UnshownHint(*main, "btnPreview"), "<u>u</u>");
}

TEST_F(LanguageSwitchTest, TargetFolderLabelAndStatusLineTranslateLikeAnyLabel) {
    // The value of lblMsg is quoted to keep its blanks; the quotes themselves are not part of the
    // text, as the last check shows.
    WriteLanguage("WithKeys.ini", "[Translations]\nlblDir.Caption=Kein Ordner\nlblMsg.Caption=\"    \"\n");
    WriteLanguage("WithoutKeys.ini", "[Translations]\nlblPrefix.Caption=P\n");
    CreateMain();
    auto* dir = Find<QLabel>(*main, "lblDir");
    auto* status = Find<QLabel>(*main, "lblMsg");

    // Put straight into the label, not chosen with Browse, so the program knows of no target
    // folder and a key for the label may replace the path.
    dir->setText("/chosen/folder/");
    status->setText("09:00:00 Folders has been created!");
    ChooseLanguage("WithoutKeys");
    EXPECT_EQ(dir->text(), "/chosen/folder/");
    EXPECT_EQ(status->text(), "09:00:00 Folders has been created!");

    ChooseLanguage("WithKeys");
    EXPECT_EQ(dir->text(), "Kein Ordner");
    EXPECT_EQ(status->text(), "    ");
}

TEST_F(LanguageSwitchTest, AChosenTargetFolderStaysShownAcrossASwitch) {
    WriteLanguage("WithKeys.ini", "[Translations]\nlblDir.Caption=Kein Ordner\n");
    // Answers in place of the folder dialog, so the click on Browse below returns at once with a
    // fixed folder.
    context->pickFolder = [](const QString&) {
        return std::optional<QString>(QStringLiteral("/srv/photos"));
    };
    CreateMain();
    auto* dir = Find<QLabel>(*main, "lblDir");
    ChooseLanguage("WithKeys");
    EXPECT_EQ(dir->text(), "Kein Ordner");

    QTest::mouseClick(Find<QPushButton>(*main, "btnBrowse"), Qt::LeftButton);
    EXPECT_EQ(dir->text(), Caption(QStringLiteral("/srv/photos")));
    // The same file replaced this label's text a moment ago. Now that a folder has been chosen
    // through Browse, the path has to win over the key.
    ChooseLanguage("WithKeys");
    EXPECT_EQ(dir->text(), Caption(QStringLiteral("/srv/photos")));
}

TEST_F(LanguageSwitchTest, TranslationLeavesEditBoxesListsAndImagesAlone) {
    // Gives keys to controls that must ignore them. lblText is the exception: it must change,
    // which proves that the file really was applied to the dialog below.
    WriteLanguage("Greedy.ini", "[Translations]\n"
                                "edPrefix.Caption=X\nedPrefix.Hint=X\nedNumber.Caption=X\n"
                                "memPreview.Caption=X\nMainMenu1.Caption=X\nMainMenu1.Hint=X\n"
                                "cbFileType.Caption=X\ncbFileType.Hint=X\nimgLogo.Caption=X\nimgLogo.Hint=X\n"
                                "lblText.Caption=Y\n");
    CreateMain();
    Find<QLineEdit>(*main, "edPrefix")->setText("pre");
    Find<QPlainTextEdit>(*main, "memPreview")->setPlainText("one\ntwo");
    ChooseLanguage("Greedy");
    EXPECT_EQ(Find<QLineEdit>(*main, "edPrefix")->text(), "pre");
    EXPECT_TRUE(Find<QLineEdit>(*main, "edPrefix")->toolTip().isEmpty());
    EXPECT_EQ(Find<QLineEdit>(*main, "edNumber")->text(), "10");
    EXPECT_EQ(Find<QPlainTextEdit>(*main, "memPreview")->toPlainText(), "one\ntwo");
    EXPECT_EQ(Find<QMenuBar>(*main, "MainMenu1")->toolTip(), "");

    // Combo boxes and pictures as the dialogs hold them.
    QWidget dialog;
    dialog.setObjectName("FrmTest");
    auto* combo = new QComboBox(&dialog);
    combo->setObjectName("cbFileType");
    combo->setEditable(true);
    combo->addItems({"*.*", "*.MOV"});
    // A text that is not among the two items, so that refilling the list or selecting an item
    // again would lose it.
    combo->setEditText("*.TXT");
    auto* logo = new QLabel(&dialog);
    logo->setObjectName("imgLogo");
    // The picture is held by a QLabel just as a text is; this property sets it apart from a label
    // whose caption gets translated.
    logo->setProperty("componentKind", "image");
    QPixmap picture(4, 4);
    picture.fill(Qt::blue);
    logo->setPixmap(picture);
    auto* text = new QLabel("text", &dialog);
    text->setObjectName("lblText");
    ui::TranslateWindow(dialog, context->lang, "Greedy");
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "*.*");
    EXPECT_EQ(combo->currentText(), "*.TXT");
    EXPECT_TRUE(combo->toolTip().isEmpty());
    // Setting a text on a QLabel clears its pixmap, so a caption applied here would have wiped the
    // picture.
    EXPECT_FALSE(logo->pixmap().isNull());
    EXPECT_TRUE(logo->text().isEmpty());
    EXPECT_TRUE(logo->toolTip().isEmpty());
    EXPECT_EQ(text->text(), "Y");
}

TEST_F(LanguageSwitchTest, NonAsciiLanguageNamesWorkInTheMenuAndEveryLookup) {
    WriteLanguage("简体中文.ini",
                  "\xEF\xBB\xBF[Translations]\nFrmMain.Caption=批量建文件夹\nlblPrefix.Caption=前缀：\n"
                  "Language.Caption=语言\n[Messages]\nNumberOfFolder=请输入文件夹数量！\n");
    CreateMain();
    EXPECT_EQ(LanguageItems(), QStringList{"简体中文"});
    ChooseLanguage("简体中文");
    EXPECT_EQ(main->Language(), "简体中文");
    EXPECT_EQ(main->windowTitle(), "批量建文件夹");
    EXPECT_EQ(LabelText("lblPrefix"), "前缀：");
    EXPECT_EQ(LanguageMenu()->title(), "语言");
    EXPECT_EQ(CountMissingMessage(), "09:05:07 请输入文件夹数量！");
    // Asks the lookup directly with the name the window reports, so the name must reach the file
    // unharmed outside the menu as well.
    EXPECT_EQ(context->lang.GetTranslation(main->Language(), "lblPrefix.Caption"), "前缀：");
}

TEST_F(LanguageSwitchTest, ComponentsComeInLayoutOrderWithTheLanguageItemsLast) {
    // An empty file is enough to be listed as a language; the two files account for the two
    // nameless items expected below.
    WriteLanguage("A.ini", "");
    WriteLanguage("B.ini", "");
    CreateMain();
    ui::WidgetWindow window(*main);
    std::vector<std::string> names;
    std::map<std::string, ComponentKind> kinds;
    for (std::size_t i = 0; i < window.ComponentCount(); ++i) {
        names.push_back(window.Component(i).Name());
        // Both language items share the name "", so the map keeps one entry for the two.
        kinds[names.back()] = window.Component(i).Kind();
    }
    // The slices below take four names from the front and two from the back; with fewer than six
    // they would overlap or run out of range.
    ASSERT_GE(names.size(), 6u);
    const std::vector<std::string> menuFirst{"MainMenu1", "Language", "About", "Home"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4), menuFirst);
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(std::count(names.begin(), names.end(), ""), 2);
    // Inside a group box its controls follow it.
    const auto at = [&](const std::string& name) {
        // A name that is not found gives names.size(), which is larger than the index of a name
        // that is there.
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_LT(at("gbFolderName"), at("lblPrefix"));
    EXPECT_LT(at("lblPrefix"), at("btnClearPreview"));

    // The kind goes with how a control is translated: the menu bar and the edit boxes are Other,
    // and their captions and hints are left alone by a switch.
    const std::map<std::string, ComponentKind> expected{{"MainMenu1", ComponentKind::Other},
                                                        {"Language", ComponentKind::MenuItem},
                                                        {"Home", ComponentKind::MenuItem},
                                                        {"cbKeepOnTop", ComponentKind::CheckBox},
                                                        {"cbPadZeros", ComponentKind::CheckBox},
                                                        {"btnPreview", ComponentKind::PushButton},
                                                        {"btnUndo", ComponentKind::PushButton},
                                                        {"gbCreateFoldersIn", ComponentKind::GroupBox},
                                                        {"memPreview", ComponentKind::Memo},
                                                        {"edPrefix", ComponentKind::Other},
                                                        {"edStartingNumber", ComponentKind::Other},
                                                        {"lblDir", ComponentKind::Label},
                                                        {"lblMsg", ComponentKind::Label}};
    // at() throws for a name that is not in the map, so a missing component fails the test instead
    // of being added with a default kind.
    for (const auto& [name, kind] : expected)
        EXPECT_EQ(kinds.at(name), kind) << name;
    // The container that only holds the layout is not reported as a component.
    EXPECT_EQ(kinds.count("centralWidget"), 0u);
}

} // namespace
} // namespace tesselmo::testing
