#pragma once

#include "folders/FolderOps.h"
#include "folders/LineCheck.h"
#include "lang/Languages.h"
#include "lang/Messages.h"
#include "lang/StatusMessage.h"
#include "platform/Clock.h"
#include "run/ThreadStart.h"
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

// Create or Undo over the lines of a list: the core's folder operations, or a stand-in.
// It runs on a worker thread and must keep their contract: progress after each line, the
// stop request looked at before each line.
using FolderOperation =
    std::function<FolderOutcome(std::string_view prefix, std::span<const std::string_view> lines,
                                const FolderProgress& progress, std::stop_token stop)>;

// The check of a list against the target before Create: the core's, or a stand-in. It runs
// on a thread of its own and must look at the stop request before each line.
using ListChecker =
    std::function<ListCheckOutcome(std::string_view prefix, std::span<const std::string_view> lines,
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
    // Starts the threads of the windows' runs and disposals.
    JobStarter startThread = StartThread;
    FolderOperation createFolders = CreateFolders;
    FolderOperation removeFolders = RemoveFolders;
    ListChecker checkList = CheckLines;
    FolderPicker pickFolder;
    ExternalOpener openExternal;
    SettingsFolder settingsFolder = CurrentDirectory;

    // The language in force, English until it is switched; the windows read it when they
    // are shown and look their messages up in it.
    const std::string& Language() const { return language_; }
    // The one way to change it; the main window's Language menu calls it.
    void SwitchLanguage(std::string language) { language_ = std::move(language); }

    // Looks messages up in the given language, as the status lines' messages are.
    MessageLookup MessagesIn(std::string language) const;

    // Hands the product's home page to openExternal; false when it could not be opened or
    // there is no opener. Nothing is shown either way: the caller reports a failure.
    [[nodiscard]] bool OpenHomePage() const;

private:
    std::string language_ = "English";
};

} // namespace tesselmo::ui
