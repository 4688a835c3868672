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

    // A diagnostic for packagers and for the installation test: with TESSELMO_SELFTEST set
    // to "list-languages" the program prints the languages it found beside its executable,
    // one a line, and ends before any window is made, so nothing else (a settings file in the current
    // folder, say) can stop it. Nothing else reads the variable.
    if (qgetenv("TESSELMO_SELFTEST") == QByteArrayLiteral("list-languages")) {
        for (const std::string& language : context.lang.GetLanguageList())
            std::cout << language << '\n';
        return std::cout.flush() ? 0 : 1;
    }

    // The main window is created first and owns the taskbar entry. The interval dialog is
    // created hidden after it, since its creation reads the settings file and may show an
    // error box; it does not keep the program running. The About window is made by the main
    // window when About is first chosen, and the task list dialog, which nothing opens, is
    // not made at all: the start-up does not wait for windows nobody sees.
    auto mainWindow = std::make_unique<tesselmo::MainWindow>(context);
    auto interval = std::make_unique<tesselmo::IntervalDialog>(context);
    interval->setAttribute(Qt::WA_QuitOnClose, false);

    mainWindow->show();
    return app.exec();
}
