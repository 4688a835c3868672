// Preview through the real handler into the real list box, against filling that list box
// with the same text in one call; and the longest stall of the window's thread during the
// Preview (the floor, done on that thread, stalls it for its whole time).

#include "BenchUtil.h"
#include "StallMeter.h"
#include "app/MainWindow.h"
#include "naming/NameList.h"
#include "platform/Utf8Path.h"
#include "ui/Application.h"
#include "ui/TextConv.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tesselmo::ui::Application app(argc, argv);
    QTemporaryDir languages;
    tesselmo::ui::AppContext context(tesselmo::PathFromUtf8(languages.path().toStdString()));
    tesselmo::MainWindow window(context);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);

    auto* list = window.findChild<QPlainTextEdit*>("memPreview");
    auto* count = window.findChild<QLineEdit*>("edNumber");
    window.findChild<QLineEdit*>("edPrefix")->setText("Folder ");

    for (int names : {100000, 1000000}) {
        count->setText(QString::number(names));
        const QString text =
            tesselmo::ui::Q(tesselmo::BuildNameList("Folder ", "", std::to_string(names), "1", true).Text());
        const char* what = names == 100000 ? "preview 100,000 names" : "preview 1,000,000 names";
        tesselmo::bench::StallMeter meter;
        std::vector<double> stalls;
        tesselmo::bench::Compare(
            what, 5,
            [&] {
                list->clear();
                QCoreApplication::processEvents();
            },
            [&] {
                meter.Start();
                window.btnPreviewClick();
                // The first paint of the new list is part of what the user waits for.
                QCoreApplication::processEvents();
                stalls.push_back(meter.Stop());
            },
            [&] {
                list->setPlainText(text);
                QCoreApplication::processEvents();
            });
        std::printf("%-40s longest stall of the window's thread %6.1f ms (worst of %zu)\n", what,
                    *std::max_element(stalls.begin(), stalls.end()) * 1e3, stalls.size());
        // Over a list that holds the same preview already, whose document has to go.
        window.btnPreviewClick();
        QCoreApplication::processEvents();
        meter.Start();
        window.btnPreviewClick();
        QCoreApplication::processEvents();
        std::printf("%-40s over the same preview: longest stall %6.1f ms\n", what, meter.Stop() * 1e3);
        std::fflush(stdout);
        if (list->document()->blockCount() != names + 1) {
            std::printf("%-40s the list holds %d lines\n", what, list->document()->blockCount());
            return 1;
        }
    }
    return 0;
}
