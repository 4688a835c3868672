#pragma once

#include "lang/LangHelper.h"
#include "lang/Messages.h"
#include "platform/Clock.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tesselmo::ui {

// A modal folder picker: shows "title" above a tree of folders and gives the chosen
// folder's full path, or nothing when the user cancels.
using FolderPicker = std::function<std::optional<QString>(const QString& title)>;

// Hands a document path or a web address to the desktop's default handler; false when the
// desktop could not open it (no handler for it, say).
using ShellOpener = std::function<bool(const QString& target)>;

// Writes a status message (the message and the separator after the time stamp) into the
// main window's status line, for windows that have no status line of their own.
using StatusSink = std::function<void(const MessageDef& message, std::string_view separator)>;

// What the windows need from outside, passed in so that tests can replace each piece:
// the program entry wires the real ones.
struct AppContext {
    explicit AppContext(std::filesystem::path languageFolder) : lang(std::move(languageFolder)) {}

    LangHelper lang;
    Clock clock = CurrentLocalTime;
    std::string timeSeparator = ":";
    FolderPicker pickFolder;
    ShellOpener openExternal;
    // Set by the main window while it exists.
    StatusSink mainStatus;
};

// Opens the product's home page through the context's opener. When it cannot be opened,
// the main window's status line says so; nothing else is shown either way.
void OpenHomePage(const AppContext& context);

// A status message as a window writes it: the time stamp, the message's separator and its
// text looked up in the given language.
QString StatusMessage(const AppContext& context, std::string_view language, std::string_view separator,
                      const MessageDef& message);

// The separator the user's locale puts between hours and minutes, or ":" if it gives none.
std::string LocaleTimeSeparator();

} // namespace tesselmo::ui
