// The program reads no command line, and Qt's own options given on it do not act either;
// its title is its program file's name. This runs in a process of its own, since it makes
// the application object itself.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "platform/ExePath.h"
#include "text/Utf8Path.h"
#include "window/AppContext.h"
#include "window/ErrorBox.h"

#include <QApplication>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

// A single executable plays two parts here, and main picks one from the environment. As the test
// program it builds one application object in its own process, from a command line full of Qt
// options, and checks that the object and the window shown under it are untouched by them. The
// title of a renamed program needs a second application object, so that test copies the
// executable, starts the copy and reads its answer from a file. The environment variable that
// names this file is also what puts the copy into its other part.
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
        // The block ends the file's life, so the rule is written out and closed before the
        // application object could read it.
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
    // These pointers lead into the strings of args, so args must stay unchanged for as long as the
    // application object lives.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // The closing null is not counted: argc is 16 while argv holds 17 entries.
    argv.push_back(nullptr);

    ui::Application app(static_cast<int>(args.size()), argv.data());
    EXPECT_EQ(QCoreApplication::arguments(), QStringList{"tesselmo"});
    // The title comes from the program file, which a command line cannot rename.
    EXPECT_EQ(QCoreApplication::applicationName(), "app_tests");
    // Had "-platform minimal" acted, this would be "minimal"; the expected name is the one main
    // sets when the environment names no platform.
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(app.styleSheet().isEmpty());
    EXPECT_NE(QApplication::style()->name().toLower(), "windows");
    EXPECT_FALSE(app.isSessionRestored());

    ui::AppContext context(std::filesystem::path(folder.path().toStdString()));
    MainWindow main(context);
    main.show();
    // windowHandle() below is null until the window has a native window, which showing it creates.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_EQ(main.layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(main.windowHandle()->title(), "Tesselmo");
    // The geometry option asks for 200 x 100 at (7, 9), so its size is ruled out here and its
    // position by the next check.
    EXPECT_EQ(main.centralWidget()->size(), QSize(444, 429));
    EXPECT_NE(main.geometry().topLeft(), QPoint(7, 9));
}

TEST(ProgramTitle, IsTheFilesNameLessItsExtensionOnWindows) {
    struct Case {
        const char* file;
        const char* onLinux;
        const char* onWindows;
    };
    // Only the last extension goes on Windows: "My.Folders.v2.exe" gives "My.Folders.v2". An empty
    // path falls back to "tesselmo" on both systems.
    const Case cases[] = {
        {"/opt/tools/MyFolders", "MyFolders", "MyFolders"},
        {"C:/Tools/MyFolders.exe", "MyFolders.exe", "MyFolders"},
        {"C:/Tools/My.Folders.v2.exe", "My.Folders.v2.exe", "My.Folders.v2"},
        {"/usr/lib/tesselmo/tesselmo", "tesselmo", "tesselmo"},
        {"", "tesselmo", "tesselmo"},
    };
    for (const Case& c : cases) {
#ifdef _WIN32
        EXPECT_EQ(ui::ProgramTitle(QString::fromUtf8(c.file)), c.onWindows) << c.file;
#else
        EXPECT_EQ(ui::ProgramTitle(QString::fromUtf8(c.file)), c.onLinux) << c.file;
#endif
    }
}

// What a renamed copy of this program does when TESSELMO_TITLE_TO names a file: it makes the
// application object, shows an error and writes the error box's title into that file.
constexpr char TitleTo[] = "TESSELMO_TITLE_TO";

int ShowErrorAndWriteTitle(char* programPath) {
    char* argv[] = {programPath, nullptr};
    ui::Application app(1, argv);
    QString title;
    // The handler fills the local title by reference, and the title is read as soon as
    // ShowErrorBox returns.
    ui::SetErrorBoxHandler([&title](const QString& shown, const QString&) { title = shown; });
    ui::ShowErrorBox(QStringLiteral("broken"));
    // The stream is a temporary, closed at the end of this statement, so the title is in the file
    // before the process ends.
    std::ofstream(PathFromUtf8(qEnvironmentVariable(TitleTo).toStdString()), std::ios::binary)
        << title.toStdString();
    return 0;
}

TEST(CommandLineTest, TheErrorBoxIsTitledAfterTheProgramFile) {
#ifdef _WIN32
    const std::string ownName = "app_tests.exe";
    const std::string copyName = "MyFolders.exe";
#else
    const std::string ownName = "app_tests";
    const std::string copyName = "MyFolders";
#endif
    // Beside this program, where programs may run, which a temporary folder need not allow.
    const std::filesystem::path here = ExecutableFolder();
    QTemporaryDir folder(QString::fromStdString(Utf8FromPath(here / "renamed-XXXXXX")));
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path dir = PathFromUtf8(folder.path().toStdString());
    const std::filesystem::path copy = dir / copyName;
    std::filesystem::copy_file(here / ownName, copy);
    const std::filesystem::path answer = dir / "title.txt";
    // The child inherits this variable. It is removed right after the run, before an assertion can
    // leave the test with it still set.
    qputenv(TitleTo, QByteArray::fromStdString(Utf8FromPath(answer)));
    // The quotes keep a path with blanks in it one word for the shell.
    const int status = std::system(("\"" + copy.string() + "\"").c_str());
    qunsetenv(TitleTo);
    ASSERT_EQ(status, 0);
    std::ifstream in(answer, std::ios::binary);
    // If the file could not be opened this yields an empty string, and the comparison fails.
    const std::string title{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(title, "MyFolders");
}

} // namespace
} // namespace tesselmo::testing

int main(int argc, char** argv) {
    // Decided before GoogleTest starts; otherwise the copy would run the tests instead of writing
    // its title.
    if (!qEnvironmentVariableIsEmpty(tesselmo::testing::TitleTo)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return tesselmo::testing::ShowErrorAndWriteTitle(argv[0]);
    }
    ::testing::InitGoogleTest(&argc, argv);
    // Set before any test makes the application object, which picks its platform as it is built; a
    // value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return RUN_ALL_TESTS();
}
