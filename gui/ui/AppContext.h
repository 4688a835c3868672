#pragma once

#include "folders/FolderOps.h"
#include "lang/Languages.h"
#include "lang/Messages.h"
#include "platform/Clock.h"
#include "settings/SettingsFile.h"

#include <QString>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

namespace tesselmo::ui {

// A modal folder picker: shows "title" above a tree of folders and gives the chosen
// folder's full path, or nothing when the user cancels.
using FolderPicker = std::function<std::optional<QString>(const QString& title)>;

// Hands a document path or a web address to the desktop's default handler; false when the
// desktop could not open it (no handler for it, say).
using ExternalOpener = std::function<bool(const QString& target)>;

// Writes a status message (the message and the separator after the time stamp) into the
// main window's status line, for windows that have no status line of their own.
using StatusSink = std::function<void(const MessageDef& message, std::string_view separator)>;

// Create or Undo over the lines of a list: the core's folder operations, or a stand-in.
// It runs on a worker thread and must keep their contract: progress after each line, the
// stop request looked at before each line.
using FolderOperation =
    std::function<FolderOutcome(std::string_view prefix, std::span<const std::string_view> lines,
                                const FolderProgress& progress, std::stop_token stop)>;

// A clock that only goes forward, for how long a run has taken so far.
using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

// What the windows need from outside, passed in so that tests can replace each piece:
// the program entry wires the real ones.
struct AppContext {
    explicit AppContext(std::filesystem::path languageFolder) : lang(std::move(languageFolder)) {}

    Languages lang;
    Clock clock = CurrentLocalTime;
    std::string timeSeparator = ":";
    // What the user's locale puts between groups of three digits in a count.
    std::string groupSeparator = ",";
    MonotonicClock monotonic = std::chrono::steady_clock::now;
    FolderOperation createFolders = CreateFolders;
    FolderOperation removeFolders = RemoveFolders;
    FolderPicker pickFolder;
    ExternalOpener openExternal;
    SettingsFolder settingsFolder = CurrentDirectory;

    // The language in force. Only the main window writes it (at its creation and from its
    // Language menu); the other windows read it when they are shown.
    std::string currentLanguage;

    // Set by the main window while it exists.
    StatusSink mainStatus;

    // Hands the product's home page to openExternal. When it cannot be opened (or there is
    // no opener), the main window's status line says so; nothing else is shown either way.
    void OpenHomePage() const;
};

} // namespace tesselmo::ui
