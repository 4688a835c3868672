// A program as the real one is put together (the application object, the main window, the
// system's close requests taken as main() takes them) that runs one Create and then waits
// to be closed, for a test that signals it from outside.
//
//     create_until_closed TARGET LINES    Create of LINES lines d0/leaf, d1/leaf, ... in TARGET
//     create_until_closed TARGET 0        no Create: the window waits to be closed
//     create_until_closed TARGET LINES K  as the first, but once the window is up the system
//                                         gives the program K new threads more and then no
//                                         other, as for a user who has run out of processes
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
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include <dlfcn.h>
#include <pthread.h>

namespace {

// New threads the system still gives; below zero, as many as asked for.
std::atomic<long> threadsLeft{-1};

} // namespace

// Every thread of the process is made here, Qt's own and the C++ library's among them: this
// definition comes before the C library's, which it calls while threads are left.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    for (long left = threadsLeft.load(); left >= 0;) {
        if (left == 0)
            return EAGAIN;
        if (threadsLeft.compare_exchange_weak(left, left - 1))
            break;
    }
    return create(thread, attributes, start, argument);
}

namespace {

void Say(const std::string& text) {
    std::fputs((text + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3 && argc != 4)
        return 2;
    const QString target = QString::fromLocal8Bit(argv[1]);
    const long lines = std::stol(argv[2]);
    const long threadBudget = argc == 4 ? std::stol(argv[3]) : -1;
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

    threadsLeft = threadBudget;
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
