// A program as the real one is put together (the application object, the main window, the
// system's close requests taken as main() takes them) that runs one Create and then waits
// to be closed, for a test that signals it from outside.
//
//     create_until_closed TARGET LINES    Create of LINES lines d0/leaf, d1/leaf, ... in TARGET
//     create_until_closed TARGET 0        no Create: the window waits to be closed
//
// Its standard output tells the test where it is: "ready" once the window is up (and, with
// lines, once the Create has made its first lines), then every message the status line
// shows, one a line.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/SystemClose.h"
#include "platform/ExePath.h"
#include "window/AppContext.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

namespace {

void Say(const std::string& text) {
    std::fputs((text + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3)
        return 2;
    const QString target = QString::fromLocal8Bit(argv[1]);
    const long lines = std::stol(argv[2]);
    tesselmo::ui::Application app(argc, argv);

    tesselmo::ui::AppContext context(tesselmo::ExecutableFolder());
    context.pickFolder = [&target](const QString&) { return std::optional<QString>(target); };
    std::atomic<bool> told{false};
    context.createFolders = [&told](std::string_view prefix, std::span<const std::string_view> list,
                                    const tesselmo::FolderProgress& progress, std::stop_token stop) {
        return tesselmo::CreateFolders(
            prefix, list,
            [&](std::size_t done) {
                progress(done);
                if (done > 0 && !told.exchange(true))
                    Say("ready");
            },
            stop);
    };

    auto mainWindow = std::make_unique<tesselmo::MainWindow>(context);
    QObject::connect(mainWindow.get(), &tesselmo::MainWindow::StatusShown,
                     [](const QString& text, bool progress) {
                         if (!progress)
                             Say(text.toStdString());
                     });
    mainWindow->show();
    const tesselmo::ui::SystemClose systemClose(*mainWindow, [&mainWindow] {
        if (mainWindow)
            mainWindow->FinishRunNow();
    });

    mainWindow->findChild<QPushButton*>("btnBrowse")->click();
    if (lines > 0) {
        QString text;
        for (long i = 0; i < lines; ++i)
            text += QStringLiteral("d%1/leaf\n").arg(i);
        mainWindow->findChild<QPlainTextEdit*>("memPreview")->setPlainText(text);
        QTimer::singleShot(0, mainWindow->findChild<QPushButton*>("btnCreateFolders"), &QPushButton::click);
    } else {
        QTimer::singleShot(0, [] { Say("ready"); });
    }
    const int status = app.exec();
    mainWindow.reset();
    return status;
}
