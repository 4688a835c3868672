// Preview through the real handler into the real list box, until the list is full and
// painted, against the floor: building the same names in the core, which no Preview can
// beat. Beside it, the widget's own fill: a bare QPlainTextEdit of the same size taking the
// same text in one call. Then the memory the program holds after each of five Previews in a
// row (only that with TESSELMO_BENCH_MEMORY_ONLY set), and the longest stall of the window's thread across
// Preview, Preview over a list, Clear and a second Clear, each until the old list is gone.
//
//   bench_preview [rounds]
//   bench_preview check-memory   # the memory after a Preview of 10^6 names and its check alone

#include "BenchUtil.h"
#include "StallMeter.h"
#include "app/Application.h"
#include "app/ListCheck.h"
#include "app/MainWindow.h"
#include "naming/NameList.h"
#include "text/Utf8Path.h"
#include "window/TextConv.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using tesselmo::bench::Seconds;

// Keeps the event loop running until the resident memory has stopped falling for a tenth
// of a second (a deleted list's memory goes back to the system a moment after it), or two
// seconds have passed.
void SettleMemory() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    double last = tesselmo::bench::ResidentMegabytes();
    while (std::chrono::steady_clock::now() < deadline) {
        QTest::qWait(100);
        const double now = tesselmo::bench::ResidentMegabytes();
        if (now > last - 1)
            return;
        last = now;
    }
}

// Keeps the event loop running until the document is deleted, wherever that happens, or
// ten seconds have passed; false on the timeout.
bool WaitUntilGone(const QPointer<QTextDocument>& document) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!document.isNull()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qSleep(1);
    }
    QCoreApplication::processEvents();
    return true;
}

class Bench {
public:
    Bench() : window_(context_) {
        window_.show();
        (void)QTest::qWaitForWindowExposed(&window_);
        list_ = window_.findChild<QPlainTextEdit*>("memPreview");
        count_ = window_.findChild<QLineEdit*>("edNumber");
        clear_ = window_.findChild<QPushButton*>("btnClearPreview");
        window_.findChild<QLineEdit*>("edPrefix")->setText("Folder ");
    }

    void SetCount(int names) { count_->setText(QString::number(names)); }

    // Runs action and then the event loop until the document the list held before is gone.
    bool ActUntilOldGone(const std::function<void()>& action) {
        const QPointer<QTextDocument> old = list_->document();
        action();
        QCoreApplication::processEvents();
        return WaitUntilGone(old);
    }

    void Preview() { window_.btnPreviewClick(); }

    // Makes a fresh folder the target, so the list is checked against it from now on.
    void ChooseTarget() {
        context_.pickFolder = [this](const QString&) { return std::optional<QString>(target_.path()); };
        window_.btnBrowseClick();
    }

    // The longest stall of the window's thread while action runs and the list's check that
    // follows shows its outcome.
    double StallUntilChecked(const std::function<void()>& action) {
        QSignalSpy checked(&window_.Check(), &tesselmo::ListCheck::Checked);
        meter_.Start();
        action();
        const bool done = checked.wait(60000);
        const double stall = meter_.Stop();
        if (!done)
            std::printf("  no check was shown within 60 s\n");
        return stall;
    }

    // One character typed at the end of the list, as the user would.
    void TypeAtEnd() {
        list_->setFocus();
        list_->moveCursor(QTextCursor::End);
        QTest::keyClick(list_, Qt::Key_X);
    }
    void Clear() { clear_->click(); }
    QPlainTextEdit& List() { return *list_; }

    // The longest stall of the window's thread while action runs and the old list goes.
    double StallOf(const std::function<void()>& action) {
        meter_.Start();
        const bool gone = ActUntilOldGone(action);
        const double stall = meter_.Stop();
        if (!gone)
            std::printf("  the old list was still there after 10 s\n");
        return stall;
    }

private:
    QTemporaryDir languages_;
    QTemporaryDir target_;
    tesselmo::ui::AppContext context_{tesselmo::PathFromUtf8(languages_.path().toStdString())};
    tesselmo::MainWindow window_;
    QPlainTextEdit* list_ = nullptr;
    QLineEdit* count_ = nullptr;
    QPushButton* clear_ = nullptr;
    tesselmo::bench::StallMeter meter_;
};

std::string NamesText(int names) {
    return tesselmo::BuildNameList("Folder ", "", std::to_string(names), "1", true).Text();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tesselmo::ui::Application app(argc, argv);
    // The memory of a Preview of 10^6 names with a target and its check, alone in a fresh
    // process, so nothing of another measure is in its figure.
    if (argc > 1 && std::string(argv[1]) == "check-memory") {
        Bench bench;
        bench.SetCount(1000000);
        bench.ChooseTarget();
        const double before = tesselmo::bench::ResidentMegabytes();
        (void)bench.StallUntilChecked([&] { bench.Preview(); });
        SettleMemory();
        std::printf("memory, 1,000,000 names and their check: %.0f MB before, %.0f MB after, peak %.0f MB\n",
                    before, tesselmo::bench::ResidentMegabytes(), tesselmo::bench::PeakMegabytes());
        return 0;
    }
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    if (rounds <= 0) {
        std::fprintf(stderr, "usage: bench_preview [rounds]\n");
        return 2;
    }
    Bench bench;
    bool ok = true;

    // Memory first, while nothing else of the benchmark is in the process: after each of five
    // Previews in a row, each over the last, which should hold no more than the first.
    {
        bench.SetCount(1000000);
        const double before = tesselmo::bench::ResidentMegabytes();
        std::printf("memory, 1,000,000 names: %.0f MB before, after Previews in a row:", before);
        for (int preview = 1; preview <= 5; ++preview) {
            ok = bench.ActUntilOldGone([&] { bench.Preview(); }) && ok;
            SettleMemory();
            std::printf(" %d: %.0f MB", preview, tesselmo::bench::ResidentMegabytes());
        }
        std::printf(", peak %.0f MB\n", tesselmo::bench::PeakMegabytes());
        std::fflush(stdout);
    }
    if (qEnvironmentVariableIsSet("TESSELMO_BENCH_MEMORY_ONLY"))
        return ok ? 0 : 1;

    for (int names : {100000, 1000000}) {
        bench.SetCount(names);
        const std::string label = names == 100000 ? "100,000 names" : "1,000,000 names";
        const QString text = tesselmo::ui::Q(NamesText(names));

        // The bare widget as the program's list is: same size, same font, wrapping at its width.
        auto bare = std::make_unique<QPlainTextEdit>();
        bare->setFont(bench.List().font());
        bare->resize(bench.List().size());
        bare->show();
        (void)QTest::qWaitForWindowExposed(bare.get());

        std::vector<double> program, floor, widget;
        const std::vector<std::function<void()>> sides = {
            [&] {
                program.push_back(Seconds([&] {
                    bench.Preview();
                    // The first paint of the new list is part of what the user waits for.
                    QCoreApplication::processEvents();
                }));
            },
            [&] { floor.push_back(Seconds([&] { (void)NamesText(names); })); },
            [&] {
                widget.push_back(Seconds([&] {
                    bare->setPlainText(text);
                    QCoreApplication::processEvents();
                }));
            },
        };
        for (int round = 0; round < rounds; ++round) {
            // Each round starts with another side, so none always meets the warmer cache.
            for (std::size_t i = 0; i < sides.size(); ++i) {
                ok = bench.ActUntilOldGone([&] { bench.Clear(); }) && ok;
                bare->clear();
                QCoreApplication::processEvents();
                sides[(i + static_cast<std::size_t>(round)) % sides.size()]();
            }
        }
        tesselmo::bench::Comparison againstFloor{program, floor, {}}, againstWidget{program, widget, {}};
        for (int i = 0; i < rounds; ++i) {
            againstFloor.ratio.push_back(program[i] / floor[i]);
            againstWidget.ratio.push_back(program[i] / widget[i]);
        }
        tesselmo::bench::PrintComparison(("preview " + label + " vs building the names").c_str(),
                                         againstFloor);
        tesselmo::bench::PrintComparison(("preview " + label + " vs a bare list's fill").c_str(),
                                         againstWidget);
        bare.reset();

        // Stalls, each until the old list is gone: Preview into an empty list, Preview over a
        // list, Clear, and a second Clear right after the first.
        std::vector<double> intoEmpty, over, clear, doubleClear;
        for (int round = 0; round < rounds; ++round) {
            bench.ActUntilOldGone([&] { bench.Clear(); });
            intoEmpty.push_back(bench.StallOf([&] { bench.Preview(); }));
            over.push_back(bench.StallOf([&] { bench.Preview(); }));
            clear.push_back(bench.StallOf([&] { bench.Clear(); }));
            bench.ActUntilOldGone([&] { bench.Preview(); });
            doubleClear.push_back(bench.StallOf([&] {
                bench.Clear();
                bench.Clear();
            }));
        }
        const auto print = [&](const char* what, const std::vector<double>& stalls) {
            const tesselmo::bench::Spread s = tesselmo::bench::SpreadOf(stalls);
            std::printf("%-44s longest stall min %6.1f  median %6.1f  max %6.1f ms\n",
                        ("  " + label + ", " + what).c_str(), s.min * 1e3, s.median * 1e3, s.max * 1e3);
        };
        print("Preview", intoEmpty);
        print("Preview over a list", over);
        print("Clear", clear);
        print("Clear twice", doubleClear);

        // With a target: a Preview and the check that follows it, and a keystroke in the list
        // while a check is in hand and the check after it.
        if (names == 1000000) {
            bench.ActUntilOldGone([&] { bench.Preview(); });
            SettleMemory();
            const double unchecked = tesselmo::bench::ResidentMegabytes();
            bench.ChooseTarget();
            std::vector<double> checked, typed;
            for (int round = 0; round < rounds; ++round) {
                bench.ActUntilOldGone([&] { bench.Clear(); });
                checked.push_back(bench.StallUntilChecked([&] { bench.Preview(); }));
                typed.push_back(bench.StallUntilChecked([&] {
                    bench.TypeAtEnd();
                    bench.TypeAtEnd();
                }));
            }
            print("Preview and its check", checked);
            print("typing during a check, then the check", typed);
            bench.ActUntilOldGone([&] { bench.Clear(); });
            (void)bench.StallUntilChecked([&] { bench.Preview(); });
            SettleMemory();
            std::printf(
                "memory, 1,000,000 names, here: %.0f MB after a Preview without a target, %.0f MB after "
                "one and its check\n",
                unchecked, tesselmo::bench::ResidentMegabytes());
            bench.ActUntilOldGone([&] { bench.Clear(); });
        }
        std::fflush(stdout);

        bench.ActUntilOldGone([&] { bench.Preview(); });
        const qsizetype lines = bench.List().toPlainText().count(u'\n');
        if (lines != names) {
            std::printf("%s: the list holds %lld lines\n", label.c_str(), static_cast<long long>(lines));
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
