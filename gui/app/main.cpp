// The program entry: the application object, the four windows in their order, and the
// event loop, which ends when the main window is closed.

#include "about/AboutWindow.h"
#include "app/MainWindow.h"
#include "platform/ExePath.h"
#include "settings/IntervalDialog.h"
#include "settings/TaskListDialog.h"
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

    // The main window is created first and owns the taskbar entry; the other three are
    // created hidden after it, in this order, and none of them keeps the program running.
    auto mainWindow = std::make_unique<tesselmo::MainWindow>(context);
    // The About window belongs to the main window, which owns and deletes it, so it stays
    // above it and gets no taskbar entry of its own.
    auto* about = new tesselmo::AboutWindow(context, mainWindow.get());
    auto interval = std::make_unique<tesselmo::IntervalDialog>(context);
    auto taskList = std::make_unique<tesselmo::TaskListDialog>(context);
    mainWindow->SetAboutWindow(about);
    for (QWidget* window : {static_cast<QWidget*>(about), static_cast<QWidget*>(interval.get()),
                            static_cast<QWidget*>(taskList.get())})
        window->setAttribute(Qt::WA_QuitOnClose, false);

    mainWindow->show();
    return app.exec();
}
