// The right-click menus of the edit boxes, the list and the scroll bars, and the error box's
// button: every item in the language in force, enabled as Qt enables its own, and acting.

#include "window/EditMenus.h"
#include "GuiFixture.h"
#include "settings/TaskListDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace tesselmo::testing {
namespace {

// The German texts a test language gives the menus; every other key keeps its built-in text.
constexpr const char* GermanMenus = "[Messages]\n"
                                    "EditUndo=Rückgängig\n"
                                    "EditRedo=Wiederholen\n"
                                    "EditCut=Ausschneiden\n"
                                    "EditCopy=Kopieren\n"
                                    "EditPaste=Einfügen\n"
                                    "EditDelete=Löschen & weg\n"
                                    "EditSelectAll=Alles auswählen\n"
                                    "KeyCtrl=Strg\n"
                                    "KeyShift=Umschalt\n"
                                    "ScrollHere=Hierher scrollen\n"
                                    "ScrollTop=Ganz nach oben\n"
                                    "ScrollBottom=Ganz nach unten\n"
                                    "[Translations]\n"
                                    "btnOK.Caption=Jawohl\n";

// One item as the user reads it: its caption, its shortcut after the tab, and whether it
// can be chosen.
struct Item {
    QString caption;
    QString shortcut;
    bool enabled;
    friend bool operator==(const Item&, const Item&) = default;
    friend void PrintTo(const Item& item, std::ostream* out) {
        *out << item.caption.toStdString() << " [" << item.shortcut.toStdString() << "] "
             << (item.enabled ? "on" : "off");
    }
};

class EditMenusTest : public ShownMainTest {
protected:
    void TearDown() override {
        for (const QPointer<QMenu>& menu : menus) {
            if (menu)
                menu->close();
        }
        QGuiApplication::clipboard()->clear();
        ShownMainTest::TearDown();
    }

    // Opens the menu a right click at the point opens (the middle where none is given), as
    // the window system delivers it.
    QMenu* OpenMenu(QWidget& target, std::optional<QPoint> at = std::nullopt) {
        const QPoint point = at.value_or(target.rect().center());
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, target.mapToGlobal(point));
        QApplication::sendEvent(&target, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr) << target.objectName().toStdString();
        menus.push_back(menu);
        return menu;
    }

    static std::vector<Item> Items(const QMenu& menu) {
        std::vector<Item> items;
        for (const QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            const QStringList parts = action->text().split(u'\t');
            items.push_back({ui::UnescapeAccessKeys(parts[0]), parts.value(1), action->isEnabled()});
        }
        return items;
    }

    static QAction* ItemNamed(const QMenu& menu, const QString& caption) {
        for (QAction* action : menu.actions()) {
            if (ui::UnescapeAccessKeys(action->text().section(u'\t', 0, 0)) == caption)
                return action;
        }
        ADD_FAILURE() << "no item " << caption.toStdString();
        return nullptr;
    }

    // The main window again, with the German test language on offer.
    void OfferGerman() {
        WriteLanguage("Deutsch.ini", GermanMenus);
        main.reset();
        CreateMain();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }

    std::vector<QPointer<QMenu>> menus;
};

// Qt's own shortcut text of a standard key, with German names where the language gives them.
QString Shortcut(QKeySequence::StandardKey key, bool german) {
    QString text = QKeySequence(key).toString(QKeySequence::NativeText);
    if (german)
        text.replace("Ctrl", "Strg").replace("Shift", "Umschalt");
    return text;
}

std::vector<Item> EditItems(bool german, bool undo, bool selected, bool paste, bool selectAll) {
    const auto caption = [german](const char* english, const char* deutsch) {
        return QString::fromUtf8(german ? deutsch : english);
    };
    return {
        {caption("Undo", "Rückgängig"), Shortcut(QKeySequence::Undo, german), undo},
        {caption("Redo", "Wiederholen"), Shortcut(QKeySequence::Redo, german), false},
        {caption("Cut", "Ausschneiden"), Shortcut(QKeySequence::Cut, german), selected},
        {caption("Copy", "Kopieren"), Shortcut(QKeySequence::Copy, german), selected},
        {caption("Paste", "Einfügen"), Shortcut(QKeySequence::Paste, german), paste},
        {caption("Delete", "Löschen & weg"), QString(), selected},
        {caption("Select All", "Alles auswählen"), Shortcut(QKeySequence::SelectAll, german), selectAll},
    };
}

// Each edit box and the list, in English and after a switch to German: the items in Qt's
// order, and each enabled only where Qt enables it.
TEST_F(EditMenusTest, EveryEditBoxAndTheListOfferTheirItemsInTheLanguageInForce) {
    OfferGerman();
    for (const bool german : {false, true}) {
        if (german)
            ChooseLanguage("Deutsch");
        for (const char* name : {"edPrefix", "edPostfix", "edNumber", "edStartingNumber", "memPreview"}) {
            const std::string where = std::string(name) + (german ? " Deutsch" : " English");
            auto* widget = Find<QWidget>(*main, name);
            auto* list = qobject_cast<QPlainTextEdit*>(widget);
            auto* edit = qobject_cast<QLineEdit*>(widget);
            // The list's right clicks arrive at its viewport.
            QWidget& target = list ? *list->viewport() : *widget;
            // Set, not cleared, so there is nothing to undo.
            if (list)
                List()->setPlainText(QString());
            else
                edit->setText(QString());
            QGuiApplication::clipboard()->clear();

            // Empty: nothing to undo, select, cut or paste.
            QMenu* menu = OpenMenu(target);
            ASSERT_NE(menu, nullptr) << where;
            EXPECT_EQ(Items(*menu), EditItems(german, false, false, false, false)) << where;
            menu->close();

            // Typed into: Undo and Select All; then all selected, with text to paste.
            widget->setFocus();
            QTest::keyClicks(widget, "12");
            menu = OpenMenu(target);
            EXPECT_EQ(Items(*menu), EditItems(german, true, false, false, true)) << where;
            menu->close();
            QGuiApplication::clipboard()->setText("7");
            if (list)
                list->selectAll();
            else
                edit->selectAll();
            menu = OpenMenu(target);
            // A line edit all selected has nothing more to select; the list offers it still.
            EXPECT_EQ(Items(*menu), EditItems(german, true, true, true, list != nullptr)) << where;
            menu->close();
        }
    }
}

// A box that cannot be edited offers only what reads it.
TEST_F(EditMenusTest, AReadOnlyBoxOffersCopyAndSelectAllAlone) {
    auto* prefix = Edit("edPrefix");
    prefix->setText("abc");
    prefix->setReadOnly(true);
    QMenu* menu = OpenMenu(*prefix);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Items(*menu),
              (std::vector<Item>{{"Copy", Shortcut(QKeySequence::Copy, false), false},
                                 {"Select All", Shortcut(QKeySequence::SelectAll, false), true}}));
    menu->close();
    List()->setReadOnly(true);
    List()->setPlainText("a");
    menu = OpenMenu(*List()->viewport());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Items(*menu),
              (std::vector<Item>{{"Copy", Shortcut(QKeySequence::Copy, false), false},
                                 {"Select All", Shortcut(QKeySequence::SelectAll, false), true}}));
}

// The chosen item does what Qt's own does.
TEST_F(EditMenusTest, ChosenItemsActOnTheBoxAndTheList) {
    auto* prefix = Edit("edPrefix");
    prefix->setFocus();
    QTest::keyClicks(prefix, "ab");
    QGuiApplication::clipboard()->setText("xy");
    ItemNamed(*OpenMenu(*prefix), "Paste")->trigger();
    EXPECT_EQ(prefix->text(), "abxy");
    ItemNamed(*OpenMenu(*prefix), "Select All")->trigger();
    EXPECT_EQ(prefix->selectedText(), "abxy");
    ItemNamed(*OpenMenu(*prefix), "Cut")->trigger();
    EXPECT_EQ(prefix->text(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "abxy");
    ItemNamed(*OpenMenu(*prefix), "Undo")->trigger();
    EXPECT_EQ(prefix->text(), "abxy");

    QPlainTextEdit* list = List();
    list->setPlainText("one\ntwo");
    ItemNamed(*OpenMenu(*list->viewport()), "Select All")->trigger();
    EXPECT_EQ(list->textCursor().selectedText(), QString("one") + QChar::ParagraphSeparator + "two");
    ItemNamed(*OpenMenu(*list->viewport()), "Copy")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "one\ntwo");
    ItemNamed(*OpenMenu(*list->viewport()), "Delete")->trigger();
    EXPECT_EQ(list->toPlainText(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "one\ntwo");
    ItemNamed(*OpenMenu(*list->viewport()), "Paste")->trigger();
    EXPECT_EQ(list->toPlainText(), "one\ntwo");
}

// The list's scroll bar: its items in the language in force, and they scroll it.
TEST_F(EditMenusTest, TheListsScrollBarMenuSpeaksTheLanguageAndScrolls) {
    OfferGerman();
    QStringList lines;
    for (int i = 0; i < 500; ++i)
        lines << QString::number(i);
    List()->setPlainText(lines.join(u'\n'));
    QScrollBar* bar = List()->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->maximum(), 0);
    QMenu* menu = OpenMenu(*bar);
    ASSERT_NE(menu, nullptr);
    const std::vector<Item> english{
        {"Scroll here", "", true}, {"Top", "", true},       {"Bottom", "", true},     {"Page up", "", true},
        {"Page down", "", true},   {"Scroll up", "", true}, {"Scroll down", "", true}};
    EXPECT_EQ(Items(*menu), english);
    ItemNamed(*menu, "Bottom")->trigger();
    EXPECT_EQ(bar->value(), bar->maximum());
    // Each step item does what the bar's own action does from the same place.
    for (const auto& [item, action] : {std::pair{"Page down", QAbstractSlider::SliderPageStepAdd},
                                       {"Page up", QAbstractSlider::SliderPageStepSub},
                                       {"Scroll down", QAbstractSlider::SliderSingleStepAdd},
                                       {"Scroll up", QAbstractSlider::SliderSingleStepSub}}) {
        bar->setValue(100);
        bar->triggerAction(action);
        const int expected = bar->value();
        bar->setValue(100);
        ItemNamed(*OpenMenu(*bar), item)->trigger();
        EXPECT_EQ(bar->value(), expected) << item;
        EXPECT_NE(bar->value(), 100) << item;
    }

    ChooseLanguage("Deutsch");
    menu = OpenMenu(*bar);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Items(*menu)[0].caption, "Hierher scrollen");
    ItemNamed(*menu, "Ganz nach oben")->trigger();
    EXPECT_EQ(bar->value(), bar->minimum());
    // "Scroll here" at the groove's far end takes the slider there, as Qt's own item does.
    ItemNamed(*OpenMenu(*bar, QPoint(bar->width() / 2, bar->height() - 1)), "Hierher scrollen")->trigger();
    EXPECT_EQ(bar->value(), bar->maximum());
}

// A dialog's boxes speak the language it was shown in, its combo box's own box included.
TEST_F(EditMenusTest, TheTaskDialogsBoxesSpeakItsLanguage) {
    OfferGerman();
    TaskListDialog dialog(*context);
    ChooseLanguage("Deutsch");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (QLineEdit* box :
         {Find<QLineEdit>(dialog, "edFrom"), Find<QComboBox>(dialog, "cbFileType")->lineEdit()}) {
        QMenu* menu = OpenMenu(*box);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Items(*menu).front().caption, "Rückgängig");
        menu->close();
    }
}

// Shortcuts are written as Qt writes them natively, each key name from the language.
TEST(ShortcutTextTest, WritesTheFirstBindingWithTheLanguagesKeyNames) {
    const MessageLookup builtIn = [](const MessageDef& message) { return std::string(message.builtin); };
    for (const auto key : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy,
                           QKeySequence::Paste, QKeySequence::SelectAll})
        EXPECT_EQ(ui::ShortcutText(key, builtIn), QKeySequence(key).toString(QKeySequence::NativeText));
    const MessageLookup french = [](const MessageDef& message) {
        return std::string(message.key == msg::KeyShift.key  ? "Maj"
                           : message.key == msg::KeyCtrl.key ? "Ctrl"
                                                             : "");
    };
    const QKeySequence redo(QKeySequence::Redo);
    EXPECT_EQ(ui::ShortcutText(QKeySequence::Redo, french),
              redo.toString(QKeySequence::NativeText).replace("Shift", "Maj"));
    EXPECT_EQ(ui::ShortcutText(QKeySequence::UnknownKey, builtIn), "");
}

// The error box's one button, shown for real, speaks the language in force.
TEST_F(EditMenusTest, TheErrorBoxsButtonSpeaksTheLanguage) {
    OfferGerman();
    ui::SetErrorBoxHandler({});
    QStringList buttons;
    const auto answer = [&buttons] {
        // Looked for once the box's own loop runs, and pressed.
        std::function<void()> press = [&buttons, &press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(0, press);
                return;
            }
            buttons << box->button(QMessageBox::Ok)->text();
            box->button(QMessageBox::Ok)->click();
        };
        QTimer::singleShot(0, press);
        ui::ShowErrorBox("Wrong");
    };
    answer();
    ChooseLanguage("Deutsch");
    answer();
    EXPECT_EQ(buttons, (QStringList{"OK", "Jawohl"}));
}

} // namespace
} // namespace tesselmo::testing
