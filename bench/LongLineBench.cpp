// Long lines in the real main window: the window's longest stall and the time taken for
// (a) marking the failed lines after a Create of 8 and of 64 lines of a million characters
// each (all fail: the names are too long), against marking as many lines of 300 characters,
// which fail alike; (b) pasting 8 and 64 such lines into the list, and (c) pasting a list of
// short lines up to the list's size limit, each against a bare QPlainTextEdit shown with
// the same text by setPlainText.
//
// Qt's own paste of the same text is measured beside it (of the 64 MiB only when full alone
// is asked for: it takes about a minute).
//
//   bench_long_lines [characters per long line [mark|paste|full]]

#include "BenchUtil.h"
#include "StallMeter.h"
#include "app/Application.h"
#include "app/ListEdit.h"
#include "app/MainWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace {

struct Figure {
    double seconds = 0;
    double stall = 0;
};

class Bench {
public:
    explicit Bench(const QString& target) : context_(std::filesystem::path{}) {
        context_.pickFolder = [target](const QString&) { return std::optional<QString>(target); };
        window_.emplace(context_);
        window_->show();
        (void)QTest::qWaitForWindowExposed(&*window_);
        list_ = window_->findChild<tesselmo::ListEdit*>("memPreview");
        create_ = window_->findChild<QPushButton*>("btnCreateFolders");
        clear_ = window_->findChild<QPushButton*>("btnClearPreview");
        window_->findChild<QPushButton*>("btnBrowse")->click();
    }

    QPlainTextEdit& List() { return *list_; }

    // Runs action, then the event loop until the list has been painted.
    Figure Measure(const std::function<void()>& action) {
        meter_.Start();
        const double seconds = tesselmo::bench::Seconds([&] {
            action();
            list_->viewport()->repaint();
            QCoreApplication::processEvents();
        });
        return {seconds, meter_.Stop()};
    }

    void Clear() {
        clear_->click();
        QTest::qWait(50);
    }

    // Create on a list that already holds text; the marks follow the outcome.
    Figure Create() {
        return Measure([&] { create_->click(); });
    }

    Figure Paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        list_->setFocus();
        // A long paste is taken when the event loop gets to it, off the window's thread, and
        // is in the list when that returns.
        // Long lines are laid out from the event loop after that, the list shown at the end.
        return Measure([&] {
            list_->paste();
            QCoreApplication::processEvents();
            while (list_->LayingOut())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        });
    }

    // The same paste as Qt's own would take it, on the window's thread.
    Figure QtPaste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        list_->setFocus();
        const auto taken = std::exchange(list_->takeLongPaste, {});
        const Figure figure = Measure([&] { list_->paste(); });
        list_->takeLongPaste = taken;
        return figure;
    }

private:
    tesselmo::ui::AppContext context_;
    std::optional<tesselmo::MainWindow> window_;
    tesselmo::ListEdit* list_ = nullptr;
    QPushButton* create_ = nullptr;
    QPushButton* clear_ = nullptr;
    tesselmo::bench::StallMeter meter_;
};

// The floor of a paste: a bare list shown with the same text, painted. It wraps anywhere,
// as the list does once it holds a long line: at word ends a line of a million characters
// with no blank takes minutes.
Figure Floor(const QString& text) {
    QPlainTextEdit bare;
    bare.setWordWrapMode(QTextOption::WrapAnywhere);
    bare.resize(400, 300);
    bare.show();
    (void)QTest::qWaitForWindowExposed(&bare);
    tesselmo::bench::StallMeter meter;
    meter.Start();
    const double seconds = tesselmo::bench::Seconds([&] {
        bare.setPlainText(text);
        bare.viewport()->repaint();
        QCoreApplication::processEvents();
    });
    return {seconds, meter.Stop()};
}

QString Lines(int count, int length) {
    QString text;
    text.reserve(static_cast<qsizetype>(count) * (length + 1));
    for (int i = 0; i < count; ++i) {
        text += QString(length, QChar(u'a' + i % 26));
        text += u'\n';
    }
    return text;
}

void Print(const char* what, const Figure& program, const Figure& floor, const char* against) {
    std::printf("%-46s %9.3f s, longest stall %9.1f ms; against %s: %8.2fx time, %8.2fx stall\n", what,
                program.seconds, program.stall * 1e3, against, program.seconds / floor.seconds,
                program.stall / floor.stall);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tesselmo::ui::Application app(argc, argv);
    const int length = argc > 1 ? std::atoi(argv[1]) : 1000000;
    if (length <= 300) {
        std::fprintf(stderr, "usage: bench_long_lines [characters per long line, above 300]\n");
        return 2;
    }
    QTemporaryDir target;
    Bench bench(target.path());
    const std::string label = std::to_string(length) + " characters";
    const std::string only = argc > 2 ? argv[2] : "";
    const auto runs = [&](const char* part) { return only.empty() || only == part; };

    for (int count : {8, 64}) {
        const QString shortLines = Lines(count, 300), longLines = Lines(count, length);
        if (runs("mark")) {
            bench.Clear();
            bench.List().setPlainText(shortLines);
            const Figure markShort = bench.Create();
            bench.Clear();
            bench.List().setPlainText(longLines);
            const Figure markLong = bench.Create();
            Print(("mark " + std::to_string(count) + " lines of " + label).c_str(), markLong, markShort,
                  "short lines");
        }
        if (!runs("paste"))
            continue;

        bench.Clear();
        const Figure pasteLong = bench.Paste(longLines);
        const Figure floor = Floor(longLines);
        Print(("paste " + std::to_string(count) + " lines of " + label).c_str(), pasteLong, floor,
              "a bare list's setPlainText");
        bench.Clear();
        Print(("Qt's own paste of " + std::to_string(count) + " lines").c_str(), bench.QtPaste(longLines),
              floor, "a bare list's setPlainText");
    }

    if (!runs("full"))
        return 0;
    // Short lines up to the list's limit of 64 MiB, against a thousand of them.
    QString full;
    for (int i = 1; full.size() < 64 * 1024 * 1024 - 16; ++i)
        full += QStringLiteral("Folder %1\n").arg(i, 7, 10, QChar(u'0'));
    bench.Clear();
    const Figure pasteFull = bench.Paste(full);
    const Figure floor = Floor(full);
    Print("paste 64 MiB of short lines", pasteFull, floor, "a bare list's setPlainText");
    // Qt's own takes about a minute here.
    if (only == "full") {
        bench.Clear();
        Print("Qt's own paste of 64 MiB of short lines", bench.QtPaste(full), floor,
              "a bare list's setPlainText");
    }
    return 0;
}
