// The program entry: the application object, the main window, the stored interval read as the
// interval dialog reads it at start, and the event loop, which ends when the main window closes.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/SystemClose.h"
#include "platform/ExePath.h"
#include "settings/FolderDialog.h"
#include "settings/SettingsRules.h"
#include "shell/OpenExternal.h"
#include "window/ErrorBox.h"
#include "window/StatusLine.h"

#include <QByteArray>

#include <iostream>
#include <memory>

int main(int argc, char* argv[]) {
    tesselmo::ui::Application app(argc, argv);

    tesselmo::ui::AppContext context(tesselmo::ExecutableFolder());
    context.timeSeparator = tesselmo::ui::LocaleTimeSeparator();
    context.groupSeparator = tesselmo::ui::LocaleGroupSeparator();
    context.openExternal = tesselmo::OpenExternal;
    context.settingsFolder = tesselmo::CurrentDirectory;
    // The folder picker speaks the language in force when it opens.
    context.pickFolder = [&context](const QString& text) {
        return tesselmo::ui::PickFolder(text, context.lang, context.Language());
    };

    // For packagers and the installation test: the languages found, one a line, before any window.
    if (qgetenv("TESSELMO_SELFTEST") == QByteArrayLiteral("list-languages")) {
        for (const std::string& language : context.lang.GetLanguageList())
            std::cout << language << '\n';
        return std::cout.flush() ? 0 : 1;
    }

    // The main window first, owning the taskbar entry. Then the stored interval is read, as the
    // interval dialog's creation reads it: a value that is not a number shows the error box
    // before the main window. That reading is all anyone could notice of the dialog, which
    // nothing opens, so the dialog itself is never made, nor the task list dialog; About is
    // made when first chosen.
    auto mainWindow = std::make_unique<tesselmo::MainWindow>(context);
    tesselmo::ui::RunGuarded([&context] { (void)tesselmo::ReadInterval(context.settingsFolder); });

    mainWindow->show();
    // From here on a logout, a shutdown or Ctrl+C in a terminal closes the main window as its
    // close button does, a run in hand included.
    const tesselmo::ui::SystemClose systemClose(*mainWindow, [&mainWindow] {
        if (mainWindow)
            mainWindow->FinishRunNow();
    });
    const int status = app.exec();
    // The window's threads end while the system's requests are still taken as a close.
    mainWindow.reset();
    return status;
}
