// Labels of the fixed layouts take the size of their text from where the layout puts them;
// the target folder's label grows only as far as its group box allows and shortens a
// longer path in the middle.

#include "GuiFixture.h"
#include "settings/IntervalDialog.h"
#include "settings/TaskListDialog.h"
#include "support/TempDir.h"
#include "window/ElidedLabel.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tesselmo::testing {
namespace {

namespace fs = std::filesystem;

const QChar Ellipsis(0x2026);
// What the target label's tooltip says of its context menu once a folder is chosen.
const QString OpenNote = "Right-click to open this folder in the file manager.";

// A label is as wide as its text, blanks included, and no wider than a pixel or two of
// rounding; it is never a fixed box.
void ExpectSizedToText(const QLabel& label, const std::string& where) {
    const int text = label.fontMetrics().horizontalAdvance(label.text());
    EXPECT_GE(label.width(), text) << where;
    EXPECT_LE(label.width(), text + 2) << where;
    EXPECT_GE(label.height(), label.fontMetrics().height()) << where;
}

class LabelSizeTest : public InWorkDirTest {
protected:
    void TearDown() override {
        windows.clear();
        InWorkDirTest::TearDown();
    }

    std::vector<std::unique_ptr<QWidget>> windows;
};

struct LabelAt {
    const char* window;
    const char* label;
    QPoint topLeft;
};

// Where the layouts put each label, left and top within its parent.
const std::vector<LabelAt> Labels = {
    {"FrmMain", "lblPrefix", {8, 20}},       {"FrmMain", "lblPostfix", {165, 20}},
    {"FrmMain", "lblNumber", {8, 68}},       {"FrmMain", "lblStartingNumber", {165, 68}},
    {"FrmMain", "lblDir", {10, 24}},         {"FrmMain", "lblMsg", {13, 371}},
    {"FrmAddTask", "lblFileType", {16, 24}}, {"FrmAddTask", "lblFrom", {16, 64}},
    {"FrmAddTask", "lblTo", {16, 104}},      {"FrmAddTask", "lblMsg", {16, 146}},
    {"FrmInterval", "Label1", {74, 27}},     {"FrmInterval", "Label2", {142, 27}},
    {"FrmInterval", "lblMsg", {20, 60}},
};

// Every label with its built-in text, then with texts of another length from a language
// file (shorter and longer ones), as the windows show them after a switch.
TEST_F(LabelSizeTest, EveryLabelStaysWhereTheLayoutPutsItAndTakesTheSizeOfItsText) {
    WriteLanguage("Other.ini", "[Translations]\n"
                               "lblPrefix.Caption=P:\n"
                               "lblPostfix.Caption=Nachsilbe des Ordnernamens:\n"
                               "lblNumber.Caption=Anzahl:\n"
                               "lblStartingNumber.Caption=Erste Zahl der fortlaufenden Nummern:\n"
                               "lblDir.Caption=Noch kein Zielordner gewählt\n"
                               "lblMsg.Caption=\"  zwei Blanks vorne und hinten  \"\n"
                               "lblFileType.Caption=Dateityp oder Dateiname:\n"
                               "lblFrom.Caption=Aus:\n"
                               "lblTo.Caption=Nach dem Ordner:\n"
                               "Label1.Caption=h:\n"
                               "Label2.Caption=\n");
    CreateMain();
    windows.push_back(std::make_unique<IntervalDialog>(*context));
    windows.push_back(std::make_unique<TaskListDialog>(*context));
    const auto window = [&](const std::string& name) -> QWidget& {
        for (const auto& other : windows) {
            if (other->objectName().toStdString() == name)
                return *other;
        }
        return *main;
    };

    for (const QString language : {"", "Other"}) {
        if (!language.isEmpty())
            ChooseLanguage(language);
        for (QWidget* shown : {static_cast<QWidget*>(main.get()), windows[0].get(), windows[1].get()})
            shown->show();
        for (const LabelAt& at : Labels) {
            const std::string where = language.toStdString() + " " + at.window + "." + at.label;
            auto* label = Find<QLabel>(window(at.window), at.label);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->pos(), at.topLeft) << where;
            ExpectSizedToText(*label, where);
        }
        for (QWidget* shown : {static_cast<QWidget*>(main.get()), windows[0].get(), windows[1].get()}) {
            shown->grab().save(QString(TESSELMO_BINARY_DIR "/labels-%1-%2.png")
                                   .arg(shown->objectName(), language.isEmpty() ? "English" : language));
        }
        for (QWidget* shown : {windows[0].get(), windows[1].get()})
            shown->hide();
    }
    EXPECT_EQ(Find<QLabel>(*main, "lblStartingNumber")->text(), "Erste Zahl der fortlaufenden Nummern:");
}

// Status lines follow every message written into them, also in a window that is shown
// while something else writes it.
TEST_F(LabelSizeTest, StatusLinesGrowAndShrinkWithTheirMessages) {
    CreateMain();
    main->show();
    auto* status = Find<QLabel>(*main, "lblMsg");
    Find<QLineEdit>(*main, "edNumber")->clear();
    QTest::mouseClick(Find<QPushButton>(*main, "btnPreview"), Qt::LeftButton);
    ASSERT_EQ(status->text(), "09:05:07 Number of Folder To Create is Empty!");
    ExpectSizedToText(*status, "after a message");
    const int wide = status->width();

    Find<QLineEdit>(*main, "edNumber")->setFocus();
    QTest::keyClicks(Find<QLineEdit>(*main, "edNumber"), "5");
    ASSERT_EQ(status->text(), "");
    EXPECT_LT(status->width(), wide);
    EXPECT_EQ(status->pos(), QPoint(13, 371));

    // Text set by other code is fitted before the window is painted again.
    status->setText("09:05:07 set elsewhere, and rather longer than the message before it");
    QCoreApplication::sendPostedEvents();
    ExpectSizedToText(*status, "set elsewhere");

    IntervalDialog interval(*context);
    interval.show();
    QTest::mouseClick(Find<QPushButton>(interval, "btnSave"), Qt::LeftButton);
    ExpectSizedToText(*Find<QLabel>(interval, "lblMsg"), "interval after Save");
}

class TargetFolderLabelTest : public LabelSizeTest {
protected:
    void SetUp() override {
        LabelSizeTest::SetUp();
        context->pickFolder = [this](const QString&) { return answer; };
        CreateMain();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        dir = Find<ui::ElidedLabel>(*main, "lblDir");
    }

    void Browse(const fs::path& folder) {
        answer = QString::fromStdString(folder.string());
        QTest::mouseClick(Find<QPushButton>(*main, "btnBrowse"), Qt::LeftButton);
    }

    // A label at its widest takes the room up to Browse, which it must never touch.
    void ExpectWidestShortOfBrowse(const std::string& where) {
        const QRect browse = Find<QPushButton>(*main, "btnBrowse")->geometry();
        EXPECT_FALSE(dir->geometry().intersects(browse)) << where;
        EXPECT_LT(dir->geometry().right(), browse.left()) << where;
        EXPECT_GE(dir->geometry().right(), browse.left() - 10) << where;
    }

    TempDir target;
    std::optional<QString> answer;
    ui::ElidedLabel* dir = nullptr;
};

TEST_F(TargetFolderLabelTest, AShortPathIsShownWholeAtTheWidthOfItsText) {
    Browse(target.Path());
    const QString path = Caption(target.Path());
    EXPECT_EQ(dir->text(), path);
    EXPECT_EQ(dir->ShownText(), path);
    ExpectSizedToText(*dir, "short path");
    // The tooltip has no path to add, only what the label's menu offers.
    EXPECT_EQ(dir->toolTip(), OpenNote);
}

// A path longer than the group box: the start and the folder's own name stay visible, the
// whole path leads the tooltip, and folders still go to the whole path.
TEST_F(TargetFolderLabelTest, ALongPathIsShortenedInTheMiddleAndFoldersGoWhereItSays) {
    fs::path folder = target.Path();
    for (const char* part : {"Dokumente und Einstellungen", "Arbeitsgruppe Fotografie", "Archiv der Jahre",
                             "2013 bis 2024 sortiert nach Monat"})
        folder /= part;
    folder /= "Urlaub am Meer";
    fs::create_directories(folder);
    Browse(folder);
    const QString path = Caption(folder);
    ASSERT_EQ(dir->text(), path);

    ExpectWidestShortOfBrowse("long path");
    const QString shown = dir->ShownText();
    EXPECT_LE(dir->fontMetrics().horizontalAdvance(shown), dir->contentsRect().width());
    EXPECT_TRUE(shown.contains(Ellipsis)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QDir::separator() + Caption(QStringLiteral("Urlaub am Meer"))))
        << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(path.left(5))) << shown.toStdString();
    EXPECT_EQ(dir->toolTip(), path + "\n" + OpenNote);
    main->grab().save(TESSELMO_BINARY_DIR "/main-long-target.png");

    Find<QPlainTextEdit>(*main, "memPreview")->setPlainText("Tag 1\nTag 2\n");
    QTest::mouseClick(Find<QPushButton>(*main, "btnCreateFolders"), Qt::LeftButton);
    EXPECT_EQ(StatusText(), "09:05:07   Folders has been created!");
    EXPECT_TRUE(fs::is_directory(folder / "Tag 1"));
    EXPECT_TRUE(fs::is_directory(folder / "Tag 2"));

    // Another long path keeps the label at its widest; the tooltip follows the path and
    // shows it as it is, also where it looks like markup.
#ifdef _WIN32
    // Windows keeps "<" and ">" out of names; an entity is markup as well.
    const fs::path other =
        folder / PathFromUtf8("&lt;b&gt;und&amp; noch ein Stück tiefer hinab in die Ordner");
#else
    const fs::path other = folder / "<b>und</b> noch ein Stück tiefer hinab in die Ordner";
#endif
    fs::create_directories(other);
    Browse(other);
    ExpectWidestShortOfBrowse("another long path");
    QTextDocument tip;
    tip.setHtml(dir->toolTip());
    EXPECT_EQ(tip.toPlainText(), Caption(other) + "\n" + OpenNote);

    // Back to a short one: whole, and no path in the tooltip.
    Browse(target.Path());
    EXPECT_EQ(dir->ShownText(), dir->text());
    EXPECT_EQ(dir->toolTip(), OpenNote);
}

// However large the font makes the label, and so however far down it reaches, it stops
// short of Browse and shortens the path instead.
TEST_F(TargetFolderLabelTest, AtAnyFontTheLabelKeepsClearOfBrowse) {
    fs::path folder = target.Path();
    for (const char* part : {"Dokumente und Einstellungen", "Arbeitsgruppe Fotografie", "Archiv der Jahre"})
        folder /= part;
    fs::create_directories(folder);
    for (int pixels : {11, 14, 20, 28}) {
        const std::string where = std::to_string(pixels) + " px";
        QFont font = main->font();
        font.setPixelSize(pixels);
        main->setFont(font);
        Browse(folder);
        EXPECT_EQ(dir->text(), Caption(folder)) << where;
        EXPECT_TRUE(dir->IsElided()) << where;
        ExpectWidestShortOfBrowse(where);
    }
}

// Every shipped language, before a folder is chosen and with a long one: the label keeps
// clear of Browse. The windows are saved as pictures to look at.
TEST_F(TargetFolderLabelTest, InEveryShippedLanguageTheLabelKeepsClearOfBrowse) {
    for (const auto& entry : fs::directory_iterator(fs::path(TESSELMO_SOURCE_DIR) / "languages")) {
        if (entry.path().extension() == ".ini")
            fs::copy_file(entry.path(), ToPath(langDir.path()) / entry.path().filename());
    }
    main.reset();
    CreateMain();
    const fs::path folder =
        target.Path() / "Dokumente und Einstellungen" / "Arbeitsgruppe Fotografie" / "Archiv";
    fs::create_directories(folder);
    QStringList languages;
    for (QAction* item : Find<QMenu>(*main, "Language")->actions())
        languages << ui::MenuCaption(*item);
    ASSERT_EQ(languages.size(), 7);
    for (qsizetype index = 0; index < languages.size(); ++index) {
        const std::string where = languages[index].toStdString();
        // A fresh window each time, so the label shows the language's own caption first.
        main.reset();
        CreateMain();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        dir = Find<ui::ElidedLabel>(*main, "lblDir");
        ChooseLanguage(languages[index]);
        EXPECT_FALSE(dir->geometry().intersects(Find<QPushButton>(*main, "btnBrowse")->geometry())) << where;
        Browse(folder);
        ExpectWidestShortOfBrowse(where);
        main->grab().save(QStringLiteral(TESSELMO_BINARY_DIR "/main-target-%1.png").arg(index + 1));
    }
}

// How a text too long for its room is shortened.
TEST(ElidePath, KeepsTheStartAndTheLastComponentWhereTheyFit) {
    const QFont font("DejaVu Sans", 9);
    const QFontMetrics metrics(font);
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    const QString path = "/home/someone/Documents/Photographs/Holidays/Seaside 2024/";
    struct Case {
        const char* what;
        QString text;
        int room;
        std::function<void(const QString&)> check;
    };
    const std::vector<Case> cases = {
        {"fits", path, width(path), [&](const QString& shown) { EXPECT_EQ(shown, path); }},
        {"path", path, width("/home/some/Seaside 2024/") + width(Ellipsis),
         [&](const QString& shown) {
             EXPECT_TRUE(shown.startsWith("/home")) << shown.toStdString();
             EXPECT_TRUE(shown.endsWith(QString(Ellipsis) + "/Seaside 2024/")) << shown.toStdString();
         }},
        {"name too long for the room", path, width("/Seaside 20"),
         [&](const QString& shown) {
             EXPECT_TRUE(shown.contains(Ellipsis));
             EXPECT_TRUE(shown.startsWith("/")) << shown.toStdString();
         }},
        {"no path", "Noch kein Zielordner gewählt, bitte wählen", width("Noch kein Ziel"),
         [&](const QString& shown) {
             EXPECT_TRUE(shown.contains(Ellipsis));
             EXPECT_TRUE(shown.startsWith("Noch")) << shown.toStdString();
             EXPECT_TRUE(shown.endsWith("hlen")) << shown.toStdString();
         }},
        {"windows path", "C:\\Users\\someone\\Documents\\Seaside 2024\\",
         width("C:\\Users\\Seaside 2024\\") + width(Ellipsis),
         [&](const QString& shown) {
             EXPECT_TRUE(shown.startsWith("C:\\")) << shown.toStdString();
             EXPECT_TRUE(shown.endsWith(QString(Ellipsis) + "\\Seaside 2024\\")) << shown.toStdString();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString shown = ui::ElidePath(c.text, metrics, c.room);
        EXPECT_LE(width(shown), c.room);
        c.check(shown);
    }
}

} // namespace
} // namespace tesselmo::testing
