#pragma once

// Shared set-up of the GUI tests: a real main window over a temporary language folder,
// a fixed clock, the error box captured instead of shown, and the few helpers that drive
// the windows as a user would.

#include "about/AboutWindow.h"
#include "app/MainWindow.h"
#include "settings/SettingsFile.h"
#include "support/TempDir.h"
#include "text/Utf8Path.h"
#include "window/AppContext.h"
#include "window/ErrorBox.h"
#include "window/MenuText.h"
#include "window/WidgetWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Lets GoogleTest print Qt texts readably in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tesselmo::testing {

// Events flow only while accessibility is active: on the desktop's accessibility bus Qt
// turns it on shortly after start. Without the bus the test is skipped, unless the run was
// made for the bus (TESSELMO_A11Y_BUS set), where a missing bus is a failure.
inline bool AccessibilityActive() {
    if (QAccessible::isActive())
        return true;
    if (qEnvironmentVariableIsEmpty("TESSELMO_A11Y_BUS"))
        return false;
    return QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
}

#define REQUIRE_ACTIVE_ACCESSIBILITY()                                                                       \
    do {                                                                                                     \
        if (!AccessibilityActive()) {                                                                        \
            if (!qEnvironmentVariableIsEmpty("TESSELMO_A11Y_BUS"))                                           \
                FAIL() << "accessibility did not become active on the bus";                                  \
            GTEST_SKIP() << "no accessibility bus: events are not delivered";                                \
        }                                                                                                    \
    } while (false)

inline std::filesystem::path ToPath(const QString& path) {
    return PathFromUtf8(path.toStdString());
}

inline QString QPath(const std::filesystem::path& path) {
    return QString::fromStdString(Utf8FromPath(path));
}

// A file size far beyond what is ever read, for files made large without taking room on the
// disk: 1 TiB where the file system keeps sparse files, 4 GiB (past any 32-bit size) on
// Windows, whose files grow only as far as the volume allows.
#ifdef _WIN32
inline constexpr std::uintmax_t VastFileSize = std::uintmax_t{1} << 32;
#else
inline constexpr std::uintmax_t VastFileSize = std::uintmax_t{1} << 40;
#endif

// The target label's text for a chosen folder: the folder in the system's notation and one
// separator after it.
inline QString Caption(const QString& folder) {
    return QDir::toNativeSeparators(folder) + QDir::separator();
}
inline QString Caption(const std::filesystem::path& folder) {
    return Caption(QPath(folder));
}

// A text with LF line ends as the settings file holds it: with the system's line ends.
inline std::string NativeLines(std::string_view text) {
#ifdef _WIN32
    std::string native;
    for (const char c : text)
        native += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return native;
#else
    return std::string(text);
#endif
}

// A tooltip as the user reads it: rich text rendered (no-break spaces kept), plain text as
// it is.
inline QString ShownToolTip(const QWidget& widget) {
    if (!Qt::mightBeRichText(widget.toolTip()))
        return widget.toolTip();
    QTextDocument document;
    document.setHtml(widget.toolTip());
    QString text = document.toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}

// What the user reads of a translated property ("Caption" or "Hint" after its dot) of a
// window's component, found by its name; the window's own name gives its title.
inline QString Shown(QWidget& window, const std::string& name, std::string_view suffix) {
    const QString objectName = QString::fromStdString(name);
    const bool caption = suffix == ".Caption";
    if (objectName == window.objectName() && caption) {
        window.winId();
        return window.windowHandle()->title();
    }
    QObject* object = window.findChild<QObject*>(objectName);
    QAction* action = qobject_cast<QAction*>(object);
    if (auto* menu = qobject_cast<QMenu*>(object))
        action = menu->menuAction();
    if (action)
        return caption ? ui::MenuCaption(*action) : action->statusTip();
    if (!caption)
        return object && object->isWidgetType() ? ShownToolTip(*static_cast<QWidget*>(object)) : QString();
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        return ui::UnescapeAccessKeys(button->text());
    if (auto* group = qobject_cast<QGroupBox*>(object))
        return ui::UnescapeAccessKeys(group->title());
    if (auto* label = qobject_cast<QLabel*>(object))
        return label->text();
    ADD_FAILURE() << "nothing shows " << name << suffix;
    return {};
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(langDir.isValid());
        context = std::make_unique<ui::AppContext>(ToPath(langDir.path()));
        context->clock = [this] { return now; };
        context->timeSeparator = ":";
        ui::SetErrorBoxHandler([this](const QString& title, const QString& text) {
            errorTitles.push_back(title);
            errors.push_back(text);
        });
    }

    void TearDown() override {
        main.reset();
        ui::SetErrorBoxHandler({});
    }

    // Writes a file into the language folder; the bytes are taken as they are.
    void WriteLanguage(const std::string& fileName, const std::string& bytes) {
        std::ofstream out(ToPath(langDir.path()) / PathFromUtf8(fileName), std::ios::binary);
        out << bytes;
    }

    MainWindow& CreateMain() {
        main = std::make_unique<MainWindow>(*context);
        return *main;
    }

    template <typename T> T* Find(QWidget& window, const char* name) {
        T* widget = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // A mouse click on a window's push button.
    void Click(QWidget& window, const char* button) {
        QTest::mouseClick(Find<QPushButton>(window, button), Qt::LeftButton);
    }
    void Click(const char* button) { Click(*main, button); }

    QString StatusText() { return Find<QLabel>(*main, "lblMsg")->text(); }

    // The hint a push button keeps without showing it.
    QString UnshownHint(QWidget& window, const char* button) {
        return ui::UnshownHint(*Find<QWidget>(window, button));
    }

    // The main window's language item that shows this caption, or none.
    QAction* LanguageItem(const QString& caption) {
        for (QAction* item : Find<QMenu>(*main, "Language")->actions()) {
            if (ui::MenuCaption(*item) == caption)
                return item;
        }
        return nullptr;
    }

    // Chooses a language from the main window's menu, as the user would; the main window
    // is made first where there is none yet.
    void ChooseLanguage(const QString& caption) {
        if (!main)
            CreateMain();
        if (QAction* item = LanguageItem(caption))
            item->trigger();
        else
            ADD_FAILURE() << "no language item " << caption.toStdString();
    }

    QTemporaryDir langDir;
    std::unique_ptr<ui::AppContext> context;
    std::unique_ptr<MainWindow> main;
    LocalTime now{9, 5, 7};
    std::vector<QString> errors;
    std::vector<QString> errorTitles;
};

// A GUI test that starts from the real main window, shown and exposed as a user meets it.
class ShownMainTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        CreateMain();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }

    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(*main, name); }
    QPlainTextEdit* List() { return Find<QPlainTextEdit>(*main, "memPreview"); }
};

// A GUI test of the main window with its About window, wired as the program entry wires
// them, and the desktop's opener replaced by a recorder.
class WithAboutTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        context->openExternal = [this](const QString& target) {
            opened.push_back(target);
            return openSucceeds;
        };
    }

    void TearDown() override {
        about.reset(); // before the main window, which knows it as its About window
        GuiTest::TearDown();
    }

    void CreateWindows() {
        CreateMain();
        about = std::make_unique<AboutWindow>(*context, main.get());
        main->SetAboutWindow(about.get());
    }

    std::unique_ptr<AboutWindow> about;
    std::vector<QString> opened;
    bool openSucceeds = true;
};

// A GUI test whose settings file lives in a fresh folder of its own.
class InWorkDirTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(workDir.isValid());
        context->settingsFolder = FixedFolder(ToPath(workDir.path()));
    }
    std::filesystem::path Config() const { return ToPath(workDir.path()) / "Config.ini"; }
    void PutConfig(const std::string& bytes) const { std::ofstream(Config(), std::ios::binary) << bytes; }
    std::string GetConfig() const { return ReadAll(Config()); }

    QTemporaryDir workDir;
};

} // namespace tesselmo::testing
