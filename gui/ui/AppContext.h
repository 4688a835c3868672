#pragma once

#include "lang/LangHelper.h"
#include "platform/Clock.h"
#include "settings/IniHelper.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tesselmo::ui {

// A modal folder picker: shows "title" above a tree of folders and gives the chosen
// folder's full path, or nothing when the user cancels.
using FolderPicker = std::function<std::optional<QString>(const QString& title)>;

// Hands a document path or a web address to the desktop's default handler.
using ShellOpener = std::function<void(const QString& target)>;

// What the windows need from outside, passed in so that tests can replace each piece:
// the program entry wires the real ones.
struct AppContext {
    explicit AppContext(std::filesystem::path languageFolder) : lang(std::move(languageFolder)) {}

    LangHelper lang;
    Clock clock = CurrentLocalTime;
    std::string timeSeparator = ":";
    FolderPicker pickFolder;
    ShellOpener openExternal;
    SettingsFolder settingsFolder = CurrentDirectory;

    // The language in force. Only the main window writes it (at its creation and from its
    // Language menu); the other windows read it when they are shown.
    std::string currentLanguage;

    // Hands the product's home page to openExternal, when there is one.
    void OpenHomePage() const;
};

} // namespace tesselmo::ui
