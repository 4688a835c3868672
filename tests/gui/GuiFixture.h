#pragma once

// Shared set-up of the GUI tests: a real main window over a temporary language folder,
// a fixed clock, and the error box captured instead of shown.

#include "app/MainFrm.h"
#include "ui/AppContext.h"
#include "ui/ComponentAdapter.h"
#include "ui/ErrorBox.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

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

inline std::filesystem::path ToPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

// A path from a UTF-8 name, whatever the locale's narrow encoding.
inline std::filesystem::path Utf8Path(std::string_view name) {
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(name.data()), name.size()));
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
        std::ofstream out(ToPath(langDir.path()) / Utf8Path(fileName), std::ios::binary);
        out << bytes;
    }

    TFrmMain& CreateMain() {
        main = std::make_unique<TFrmMain>(*context);
        return *main;
    }

    template <typename T> T* Find(QWidget& window, const char* name) {
        T* widget = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QString StatusText() { return Find<QLabel>(*main, "lblMsg")->text(); }

    // The hint a window's component holds, shown or not.
    static std::string HintOf(QWidget& window, std::string_view name) {
        ui::WidgetWindow adapter(window);
        for (std::size_t i = 0; i < adapter.ComponentCount(); ++i) {
            if (adapter.Component(i).Name() == name)
                return adapter.Component(i).Hint();
        }
        ADD_FAILURE() << "no component " << name;
        return {};
    }

    QTemporaryDir langDir;
    std::unique_ptr<ui::AppContext> context;
    std::unique_ptr<TFrmMain> main;
    LocalTime now{9, 5, 7};
    std::vector<QString> errors;
    std::vector<QString> errorTitles;
};

// A GUI test whose current directory, where the settings file lives, is a fresh folder.
class InWorkDirTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(workDir.isValid());
        previous = std::filesystem::current_path();
        std::filesystem::current_path(ToPath(workDir.path()));
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        GuiTest::TearDown();
    }
    std::filesystem::path Config() const { return ToPath(workDir.path()) / "Config.ini"; }

    QTemporaryDir workDir;
    std::filesystem::path previous;
};

} // namespace tesselmo::testing
