// Preview through the real handler into the real list box, against filling that list box
// with the same text in one call.

#include "BenchUtil.h"
#include "app/MainFrm.h"
#include "naming/NameList.h"
#include "platform/Utf8Path.h"
#include "ui/Application.h"
#include "ui/TextConv.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <string>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tesselmo::ui::Application app(argc, argv);
    QTemporaryDir languages;
    tesselmo::ui::AppContext context(tesselmo::PathFromUtf8(languages.path().toStdString()));
    tesselmo::TFrmMain window(context);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);

    auto* list = window.findChild<QPlainTextEdit*>("memPreview");
    auto* count = window.findChild<QLineEdit*>("edNumber");
    window.findChild<QLineEdit*>("edPrefix")->setText("Folder ");

    for (int names : {100000, 1000000}) {
        count->setText(QString::number(names));
        const QString text =
            tesselmo::ui::Q(tesselmo::BuildNameList("Folder ", "", std::to_string(names), "1", true).Text());
        tesselmo::bench::Compare(
            names == 100000 ? "preview 100,000 names" : "preview 1,000,000 names", 5,
            [&] {
                list->clear();
                QCoreApplication::processEvents();
            },
            [&] {
                window.btnPreviewClick(nullptr);
                QCoreApplication::processEvents();
            },
            [&] {
                list->setPlainText(text);
                QCoreApplication::processEvents();
            });
    }
    return 0;
}
