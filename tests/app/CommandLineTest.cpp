// The program reads no command line, and Qt's own options given on it do not act either.
// This runs in a process of its own, since it makes the application object itself.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "window/AppContext.h"

#include <QApplication>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tesselmo::testing {
namespace {

TEST(CommandLineTest, QtOptionsGivenToTheProgramDoNotAct) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString styleSheet = folder.filePath("red.qss");
    {
        QFile file(styleSheet);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("QWidget { background: red; }");
    }
    std::vector<std::string> args = {"tesselmo",     "-reverse",         "-style",
                                     "windows",      "-stylesheet",      styleSheet.toStdString(),
                                     "-platform",    "minimal",          "-qwindowtitle",
                                     "Other title",  "-qwindowgeometry", "200x100+7+9",
                                     "-widgetcount", "-session",         "earlier",
                                     "some-file.txt"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    ui::Application app(static_cast<int>(args.size()), argv.data());
    EXPECT_EQ(QCoreApplication::arguments(), QStringList{"tesselmo"});
    EXPECT_EQ(QCoreApplication::applicationName(), "tesselmo");
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(app.styleSheet().isEmpty());
    EXPECT_NE(QApplication::style()->name().toLower(), "windows");
    EXPECT_FALSE(app.isSessionRestored());

    ui::AppContext context(std::filesystem::path(folder.path().toStdString()));
    MainWindow main(context);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_EQ(main.layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(main.windowHandle()->title(), "Tesselmo");
    EXPECT_EQ(main.centralWidget()->size(), QSize(444, 429));
    EXPECT_NE(main.geometry().topLeft(), QPoint(7, 9));
}

} // namespace
} // namespace tesselmo::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return RUN_ALL_TESTS();
}
