// The language files we ship, checked against what the program's windows and messages
// really use: a new control or message without translations fails here.

#include "GuiFixture.h"

#include "about/AboutWindow.h"
#include "lang/Messages.h"
#include "lang/TranslateForm.h"
#include "platform/FileBytes.h"
#include "settings/FolderDialog.h"
#include "settings/IntervalDialog.h"
#include "settings/TaskListDialog.h"
#include "text/IniFile.h"
#include "text/TextEncoding.h"
#include "window/MenuText.h"
#include "window/WidgetWindow.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tesselmo::testing {
namespace {

namespace fs = std::filesystem;

std::string Utf8Name(const fs::path& path) {
    return Utf8FromPath(path.stem());
}

const fs::path SourceLanguages = fs::path(TESSELMO_SOURCE_DIR) / "languages";

// The status lines' caption is the last message, which the program writes at run time. A
// shipped file that gave it would wipe that message at every switch of language, so the
// shipped files leave it out (a file that gives it still sets it).
const std::set<std::string> WrittenAtRunTime = {"lblMsg.Caption"};

// The four windows as the program entry makes them, over an empty language folder, so
// every text is the built-in one.
class ShippedLanguagesTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        CreateWindows();
    }
    void TearDown() override {
        DestroyWindows();
        GuiTest::TearDown();
    }

    void CreateWindows() {
        CreateMain();
        about = std::make_unique<AboutWindow>(*context);
        interval = std::make_unique<IntervalDialog>(*context);
        addTask = std::make_unique<TaskListDialog>(*context);
        picker = std::make_unique<ui::FolderDialog>(QStringLiteral("Create Folders In ..."));
    }
    void DestroyWindows() {
        picker.reset();
        addTask.reset();
        interval.reset();
        about.reset();
        main.reset();
    }

    std::vector<QWidget*> Windows() {
        return {main.get(), about.get(), interval.get(), addTask.get(), picker.get()};
    }

    // Every translated property of a window's named components, with its key and its text,
    // but for those written at run time. The language items have no name; their key is the
    // bare suffix, which a language file holds only to rename them.
    template <typename Visit> static void ForEachProperty(QWidget& widget, Visit visit) {
        ui::WidgetWindow window(widget);
        for (std::size_t i = 0; i < window.ComponentCount(); ++i) {
            TranslatableComponent& component = window.Component(i);
            if (component.Name().empty())
                continue;
            for (std::string_view suffix : PropertySuffixes(component.Kind())) {
                const std::string key = component.Name() + std::string(suffix);
                if (WrittenAtRunTime.count(key) == 0)
                    visit(key, Shown(widget, component.Name(), suffix).toStdString());
            }
        }
    }

    // Every key of the section "Translations" that the program reads, with the built-in
    // texts it has in the windows (one name may stand in several windows).
    std::map<std::string, std::set<std::string>> TranslationKeys() {
        std::map<std::string, std::set<std::string>> keys;
        for (QWidget* widget : Windows()) {
            const ui::WidgetWindow window(*widget);
            keys[window.Name() + ".Caption"].insert(
                Shown(*widget, window.Name(), CaptionSuffix).toStdString());
            ForEachProperty(*widget,
                            [&](const std::string& key, const std::string& text) { keys[key].insert(text); });
        }
        return keys;
    }

    static std::map<std::string, std::set<std::string>> MessageKeys() {
        std::map<std::string, std::set<std::string>> keys;
        for (const MessageDef& message : msg::All)
            keys[std::string(message.key)].insert(std::string(message.builtin));
        return keys;
    }

    static std::vector<fs::path> ShippedFiles() {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(SourceLanguages)) {
            if (entry.path().extension() == ".ini")
                files.push_back(entry.path());
        }
        return files;
    }

    static std::string Text(const fs::path& file) {
        std::string bytes;
        EXPECT_EQ(ReadFileBytes(file, bytes), std::error_code()) << file;
        EXPECT_TRUE(text::IsValidUtf8(bytes)) << file;
        return text::Decode(bytes).utf8;
    }

    std::unique_ptr<AboutWindow> about;
    std::unique_ptr<IntervalDialog> interval;
    std::unique_ptr<TaskListDialog> addTask;
    std::unique_ptr<ui::FolderDialog> picker;
};

TEST_F(ShippedLanguagesTest, EnglishAndSixTranslationsAreShippedAndCopiedBesideTheExecutable) {
    std::set<std::string> names;
    for (const fs::path& file : ShippedFiles()) {
        names.insert(Utf8Name(file));
        std::string shipped, copied;
        ASSERT_EQ(ReadFileBytes(file, shipped), std::error_code());
        EXPECT_EQ(ReadFileBytes(fs::path(TESSELMO_BINARY_DIR) / file.filename(), copied), std::error_code())
            << file;
        EXPECT_TRUE(shipped == copied) << file << " differs from its copy beside the executable";
    }
    for (const char* name : {"English", "Deutsch", "Français", "Español", "Русский", "简体中文", "日本語"})
        EXPECT_EQ(names.count(name), 1u) << name;
}

TEST_F(ShippedLanguagesTest, EveryFileHoldsEveryKeyOfTheWindowsAndMessages) {
    const auto translations = TranslationKeys();
    const auto messages = MessageKeys();
    ASSERT_FALSE(translations.empty());
    for (const fs::path& file : ShippedFiles()) {
        const std::string text = Text(file);
        for (const auto& [key, builtins] : translations)
            EXPECT_TRUE(ini::FindValue(text, "Translations", key).has_value()) << file << " lacks " << key;
        EXPECT_TRUE(ini::FindValue(text, "Translations", "FrmMain.Caption").has_value()) << file;
        for (const auto& [key, builtins] : messages)
            EXPECT_TRUE(ini::FindValue(text, "Messages", key).has_value())
                << file << " lacks message " << key;
    }
}

TEST_F(ShippedLanguagesTest, EnglishHoldsTheBuiltInTexts) {
    const std::string english = Text(SourceLanguages / "English.ini");
    for (const auto& [key, builtins] : TranslationKeys()) {
        const auto value = ini::FindValue(english, "Translations", key);
        if (value) {
            EXPECT_EQ(builtins.count(*value), 1u) << key << " is \"" << *value << "\"";
        }
    }
    for (const auto& [key, builtins] : MessageKeys()) {
        const auto value = ini::FindValue(english, "Messages", key);
        if (value) {
            EXPECT_EQ(builtins.count(*value), 1u) << key << " is \"" << *value << "\"";
        }
    }
}

// A translation is complete, and a message keeps the blanks that its composition with
// the time stamp relies on.
TEST_F(ShippedLanguagesTest, TranslationsAreCompleteAndKeepLeadingBlanks) {
    const std::string english = Text(SourceLanguages / "English.ini");
    const auto leadingBlanks = [](const std::string& value) { return value.find_first_not_of(' '); };
    for (const fs::path& file : ShippedFiles()) {
        const std::string text = Text(file);
        for (const auto& [key, builtins] : TranslationKeys()) {
            const auto ours = ini::FindValue(english, "Translations", key);
            const auto theirs = ini::FindValue(text, "Translations", key);
            if (ours && theirs && !ours->empty()) {
                EXPECT_FALSE(theirs->empty()) << file << " " << key;
            }
        }
        for (const auto& [key, builtins] : MessageKeys()) {
            const auto ours = ini::FindValue(english, "Messages", key);
            const auto theirs = ini::FindValue(text, "Messages", key);
            if (ours && theirs) {
                EXPECT_FALSE(theirs->empty()) << file << " " << key;
                EXPECT_EQ(leadingBlanks(*theirs), leadingBlanks(*ours)) << file << " " << key;
            }
        }
    }
}

// Texts from language files must never render as markup or take "&" as an access key.
// Labels without a name take no text from a language file.
TEST_F(ShippedLanguagesTest, EveryLabelOfEveryWindowShowsPlainText) {
    for (QWidget* window : Windows()) {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->property("componentKind").toString() == QLatin1String("image") ||
                label->objectName().isEmpty())
                continue;
            EXPECT_EQ(label->textFormat(), Qt::PlainText)
                << window->objectName().toStdString() << "." << label->objectName().toStdString();
            EXPECT_EQ(label->buddy(), nullptr) << label->objectName().toStdString();
        }
    }
}

// Each shipped language applied to the real main window and to the folder picker after
// another one, as a user switches: every text it names is the file's.
TEST_F(ShippedLanguagesTest, EachShippedLanguageTranslatesTheMainWindowAndThePickerFully) {
    for (const fs::path& file : ShippedFiles())
        fs::copy_file(file, ToPath(langDir.path()) / file.filename());
    const Languages& lang = context->lang;
    for (const fs::path& file : ShippedFiles()) {
        const std::string language = Utf8Name(file);
        for (QWidget* window : {static_cast<QWidget*>(main.get()), static_cast<QWidget*>(picker.get())}) {
            ui::TranslateWindow(*window, lang, "Deutsch");
            ui::TranslateWindow(*window, lang, language);
            const ui::WidgetWindow adapter(*window);
            EXPECT_EQ(Shown(*window, adapter.Name(), CaptionSuffix).toStdString(),
                      lang.GetTranslation(language, adapter.Name() + ".Caption"))
                << language;
            ForEachProperty(*window, [&](const std::string& key, const std::string& text) {
                EXPECT_EQ(text, lang.GetTranslation(language, key)) << language << " " << key;
            });
        }
    }
}

// The status line keeps the last message across a switch to any shipped language, since
// no shipped file gives its caption.
TEST_F(ShippedLanguagesTest, ASwitchToAShippedLanguageKeepsTheLastMessage) {
    for (const fs::path& file : ShippedFiles()) {
        for (const std::string& key : WrittenAtRunTime)
            EXPECT_FALSE(ini::FindValue(Text(file), "Translations", key).has_value()) << file << " " << key;
    }
    DestroyWindows();
    for (const fs::path& file : ShippedFiles())
        fs::copy_file(file, ToPath(langDir.path()) / file.filename());
    CreateWindows();
    EXPECT_EQ(StatusText(), "    ");
    Find<QLineEdit>(*main, "edNumber")->clear();
    Find<QPushButton>(*main, "btnPreview")->click();
    const QString message = StatusText();
    ASSERT_EQ(message, "09:05:07 Number of Folder To Create is Empty!");
    for (QAction* item : Find<QMenu>(*main, "Language")->actions()) {
        item->trigger();
        EXPECT_EQ(StatusText(), message) << main->Language();
    }
    for (QWidget* dialog : {static_cast<QWidget*>(interval.get()), static_cast<QWidget*>(addTask.get())}) {
        dialog->show();
        EXPECT_EQ(Find<QLabel>(*dialog, "lblMsg")->text(), "   ") << dialog->objectName().toStdString();
    }
}

// The layouts are fixed, so every shipped wording has to fit them: nothing of a caption or
// a status message may be cut off. The language is chosen in the menu and each window is
// shown, as the user does it, so that a window that fits its texts on showing can do so.
TEST_F(ShippedLanguagesTest, EveryShippedWordingFitsTheWindows) {
    DestroyWindows();
    for (const fs::path& file : ShippedFiles())
        fs::copy_file(file, ToPath(langDir.path()) / file.filename());
    CreateWindows();
    QMenu* languages = Find<QMenu>(*main, "Language");
    for (QAction* item : languages->actions()) {
        const std::string language = ui::MenuCaption(*item).toStdString();
        item->trigger();
        ASSERT_EQ(main->Language(), language);
        for (QWidget* window : Windows()) {
            // The picker is translated as it is opened, into the language in force.
            if (window == picker.get())
                ui::TranslateWindow(*picker, context->lang, language);
            if (window != main.get())
                window->show();
            const std::string where = language + " " + window->objectName().toStdString() + ".";
            for (QLabel* label : window->findChildren<QLabel*>()) {
                if (label->isHidden() ||
                    label->property("componentKind").toString() == QLatin1String("image"))
                    continue;
                const std::string name = where + label->objectName().toStdString();
                if (!label->wordWrap()) {
                    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << name;
                }
                EXPECT_LE(label->geometry().right(), label->parentWidget()->width()) << name;
                // Labels grow with their text, so a long wording would run under its
                // neighbours.
                for (QWidget* sibling :
                     label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    if (sibling != label && !sibling->isHidden()) {
                        EXPECT_FALSE(label->geometry().intersects(sibling->geometry()))
                            << name << " runs into " << sibling->objectName().toStdString();
                    }
                }
            }
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                if (button->isHidden())
                    continue;
                int needed = button->sizeHint().width();
                if (qobject_cast<QPushButton*>(button)) {
                    // A push button's size hint has a floor; what counts is its text and frame.
                    QStyle* style = button->style();
                    needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() +
                             style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                             2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
                }
                EXPECT_LE(needed, button->width()) << where << button->objectName().toStdString();
            }
            for (QGroupBox* group : window->findChildren<QGroupBox*>())
                EXPECT_LE(QFontMetrics(group->font()).horizontalAdvance(group->title()) + 16, group->width())
                    << where << group->objectName().toStdString();
            if (auto* bar = window->findChild<QMenuBar*>()) {
                EXPECT_LE(bar->sizeHint().width(), window->width()) << where;
            }
            if (window != main.get())
                window->hide();
        }
        // Every message fits the room the main window leaves its status line, after the
        // time stamp.
        const QLabel* status = main->findChild<QLabel*>("lblMsg");
        const int room = status->parentWidget()->width() - 2 * status->x();
        for (const MessageDef& message : msg::All) {
            const QString shown =
                QStringLiteral("23:59:59  ") +
                QString::fromStdString(context->lang.GetMessageText(language, message.key, message.builtin));
            EXPECT_LE(status->fontMetrics().horizontalAdvance(shown), room) << language << " " << message.key;
        }
        // So do the messages of a long run, with the largest figures they can show.
        const auto text = [&](const MessageDef& message) {
            return context->lang.GetMessageText(language, message.key, message.builtin);
        };
        const std::string figures = " 1,000,000/1,000,000 ";
        const std::string cancelled = "23:59:59  " + text(msg::CancelledAfter) + figures;
        for (const std::string& shown :
             {"23:59:59  " + figures + text(msg::CreateProgress),
              "23:59:59  " + figures + text(msg::DeleteProgress),
              "23:59:59  " + figures + text(msg::PreviewProgress), cancelled + text(msg::CancelledCreated),
              cancelled + text(msg::CancelledDeleted), cancelled + text(msg::CancelledPreviewed),
              cancelled + text(msg::CancelledFolders)})
            EXPECT_LE(status->fontMetrics().horizontalAdvance(QString::fromStdString(shown)), room)
                << language << " " << shown;
    }
}

} // namespace
} // namespace tesselmo::testing
