// The program entry: the application object, the main window and the interval dialog, and the
// event loop, which ends when the main window is closed.

#include "app/MainWindow.h"
#include "platform/ExePath.h"
#include "settings/IntervalDialog.h"
#include "shell/OpenExternal.h"
#include "ui/Application.h"
#include "ui/FolderPicker.h"
#include "ui/StatusLine.h"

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

    // The main window first, owning the taskbar entry; the interval dialog hidden after it, as
    // its creation reads the settings file. About is made when first chosen; nothing opens the
    // task list dialog, so it is never made.
    auto mainWindow = std::make_unique<tesselmo::MainWindow>(context);
    auto interval = std::make_unique<tesselmo::IntervalDialog>(context);
    interval->setAttribute(Qt::WA_QuitOnClose, false);

    mainWindow->show();
    return app.exec();
}
