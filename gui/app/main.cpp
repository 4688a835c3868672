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

    // For packagers and the installation test: the languages found, one a line, before any window.
    if (qgetenv("TESSELMO_SELFTEST") == QByteArrayLiteral("list-languages")) {
        for (const std::string& language : context.lang.GetLanguageList())
            std::cout << language << '\n';
        return std::cout.flush() ? 0 : 1;
    }

    // The main window first, owning the taskbar entry; the other three hidden, in this order.
    auto mainWindow = std::make_unique<tesselmo::MainWindow>(context);
    // Owned by the main window, so it stays above it and has no taskbar entry of its own.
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
