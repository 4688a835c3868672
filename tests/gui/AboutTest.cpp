// The About window and the two commands that open the home page, driven through the main
// window's menu as a user would, with the desktop's opener replaced by a recorder.

#include "GuiFixture.h"

#include "BuildSettings.h"
#include "about/AboutFrm.h"
#include "ui/MenuText.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

namespace tesselmo::testing {
namespace {

class AboutTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        context->openExternal = [this](const QString& target) { opened.push_back(target); };
    }

    void TearDown() override {
        about.reset(); // before the main window, which knows it as its About window
        GuiTest::TearDown();
    }

    // The main window and the About window, wired as the program entry wires them.
    void CreateWindows() {
        CreateMain();
        about = std::make_unique<TFrmAbout>(*context);
        main->SetAboutWindow(about.get());
    }

    void ChooseAbout() { Find<QAction>(*main, "About")->trigger(); }

    QString Text(const char* label) { return Find<QLabel>(*about, label)->text(); }

    std::vector<QString> Texts() {
        return {about->windowTitle(), Text("lblSoftName"), Text("lblVersion"), Text("lblLastUpdated"),
                Text("lblLicense")};
    }

    int AboutWindowCount() {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TFrmAbout*>(widget))
                ++count;
        return count;
    }

    std::unique_ptr<TFrmAbout> about;
    std::vector<QString> opened;
};

const std::vector<QString> kBuiltIn = {"Version Information", "Tesselmo", "Version: 1.0",
                                       "Last Updated: 07/08/2013", "Released under the MIT License"};

const char* const kFullTranslation = "[Translations]\n"
                                     "FrmAbout.Caption=Versionsinformation\n"
                                     "lblSoftName.Caption=Ordnerwerk\n"
                                     "lblVersion.Caption=Fassung: 1.0\n"
                                     "lblLastUpdated.Caption=Zuletzt geändert: 08.07.2013\n"
                                     "lblLicense.Caption=Freigegeben unter der MIT-Lizenz\n";

TEST_F(AboutTest, ShowsBuiltInTextsWithoutLanguageFile) {
    CreateWindows();
    ChooseAbout();
    ASSERT_TRUE(about->isVisible());
    EXPECT_EQ(Texts(), kBuiltIn);
    EXPECT_FALSE(about->isModal());
}

TEST_F(AboutTest, ProductNameFollowsTheMainWindowsTranslatedCaption) {
    struct Case {
        const char* name;
        const char* mainCaptionLine; // appended to the translations
        const char* expected;
    };
    const Case cases[] = {
        {"main caption wins over the label's own key", "FrmMain.Caption=Hauptfenster\n", "Hauptfenster"},
        {"an empty main caption leaves the label's key", "FrmMain.Caption=\n", "Ordnerwerk"},
        {"a missing main caption leaves the label's key", "", "Ordnerwerk"},
        {"blanks only count as empty once trimmed", "FrmMain.Caption=   \n", "Ordnerwerk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLanguage("Deutsch.ini", std::string(kFullTranslation) + c.mainCaptionLine);
        CreateWindows();
        ChooseLanguage("Deutsch");
        ChooseAbout();
        EXPECT_EQ(Texts(),
                  (std::vector<QString>{"Versionsinformation", c.expected, "Fassung: 1.0",
                                        "Zuletzt geändert: 08.07.2013", "Freigegeben unter der MIT-Lizenz"}));
        about.reset();
        main.reset();
    }
}

TEST_F(AboutTest, MainCaptionAloneRenamesTheProduct) {
    WriteLanguage("Kurz.ini", "[Translations]\nFrmMain.Caption=Ordnerfabrik\n");
    CreateWindows();
    ChooseLanguage("Kurz");
    ChooseAbout();
    std::vector<QString> expected = kBuiltIn;
    expected[1] = "Ordnerfabrik";
    EXPECT_EQ(Texts(), expected);
}

TEST_F(AboutTest, SecondAboutBringsTheOpenWindowForwardWithItsTexts) {
    WriteLanguage("Deutsch.ini", kFullTranslation);
    WriteLanguage("Kurz.ini", "[Translations]\nFrmAbout.Caption=Info\nlblVersion.Caption=V 1.0\n");
    CreateWindows();
    main->show();
    ChooseAbout();
    ASSERT_TRUE(about->isVisible());
    const std::vector<QString> english = Texts();
    EXPECT_EQ(english, kBuiltIn);

    // The language changes while the window is open: nothing reaches it, not even when
    // About is chosen again, and no second window appears.
    ChooseLanguage("Deutsch");
    ChooseAbout();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(Texts(), english);
    EXPECT_EQ(AboutWindowCount(), 1);

    // Closed and opened again, it shows the language now in force.
    about->close();
    EXPECT_FALSE(about->isVisible());
    ChooseAbout();
    EXPECT_EQ(Texts()[0], "Versionsinformation");
    EXPECT_EQ(AboutWindowCount(), 1);

    // A language that lacks most keys changes only what it has; the rest stays as the
    // earlier showing left it.
    about->close();
    ChooseLanguage("Kurz");
    ChooseAbout();
    EXPECT_EQ(Texts(), (std::vector<QString>{"Info", "Ordnerwerk", "V 1.0", "Zuletzt geändert: 08.07.2013",
                                             "Freigegeben unter der MIT-Lizenz"}));
}

TEST_F(AboutTest, TranslatedTextsAreShownAsPlainTextAndTheLogoIsNoText) {
    WriteLanguage("Markup.ini",
                  "[Translations]\nlblLicense.Caption=<b>MIT</b> & more\nimgLogo.Caption=Logo\n");
    CreateWindows();
    ChooseLanguage("Markup");
    ChooseAbout();
    auto* license = Find<QLabel>(*about, "lblLicense");
    EXPECT_EQ(license->text(), "<b>MIT</b> & more");
    EXPECT_EQ(license->textFormat(), Qt::PlainText);
    auto* logo = Find<QLabel>(*about, "imgLogo");
    EXPECT_TRUE(logo->text().isEmpty());
    EXPECT_EQ(logo->pixmap().size(), QSize(360, 90));
}

TEST_F(AboutTest, HomeAndLogoOpenTheSameHomePage) {
    CreateWindows();
    const QString statusBefore = StatusText();
    Find<QAction>(*main, "Home")->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QString::fromUtf8(HomePageAddress));
    EXPECT_TRUE(opened[0].startsWith("https://") || opened[0].startsWith("http://"))
        << opened[0].toStdString();

    ChooseAbout();
    auto* logo = Find<QLabel>(*about, "imgLogo");
    QTest::mouseClick(logo, Qt::LeftButton, {}, QPoint(180, 45));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], opened[0]);
    EXPECT_TRUE(about->isVisible()) << "the About window stays open after a click on the logo";

    // Neither another button nor a press that is let go elsewhere is a click.
    QTest::mouseClick(logo, Qt::RightButton, {}, QPoint(180, 45));
    QTest::mousePress(logo, Qt::LeftButton, {}, QPoint(180, 45));
    QTest::mouseRelease(logo, Qt::LeftButton, {}, QPoint(180, 200));
    EXPECT_EQ(opened.size(), 2u);
    // Nothing else happens: no status message is written.
    EXPECT_EQ(StatusText(), statusBefore);
}

TEST_F(AboutTest, HomeItemCarriesTheMakersAddressAsItsHint) {
    CreateWindows();
    auto* home = Find<QAction>(*main, "Home");
    EXPECT_EQ(home->statusTip(), QString::fromUtf8(MakerSiteAddress));
    EXPECT_NE(home->statusTip(), QString::fromUtf8(HomePageAddress));
}

TEST_F(AboutTest, ClosingTheMainWindowWithAboutOpenEndsTheEventLoop) {
    CreateWindows();
    main->show();
    ChooseAbout();
    ASSERT_TRUE(about->isVisible());

    bool closed = false;
    bool aboutOpenAtClose = false;
    bool timedOut = false;
    QTimer::singleShot(0, main.get(), [&] {
        aboutOpenAtClose = about->isVisible();
        closed = main->close();
    });
    // A loop that the close did not end is ended here, and the test fails.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QApplication::exit(1);
    });
    guard.start(5000);
    const int code = QApplication::exec();
    guard.stop();

    EXPECT_TRUE(aboutOpenAtClose);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(timedOut) << "the event loop went on after the main window was closed";
    EXPECT_EQ(code, 0);
}

TEST_F(AboutTest, FrameAndArtwork) {
    CreateWindows();
    ChooseAbout();
    EXPECT_EQ(about->size(), QSize(354, 238));
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    const Qt::WindowFlags flags = about->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    for (QWidget* window : {static_cast<QWidget*>(main.get()), static_cast<QWidget*>(about.get())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_TRUE(window->windowIcon().availableSizes().contains(QSize(48, 48)));
    }
    const QImage icon(":/tesselmo/tesselmo.png");
    EXPECT_EQ(icon.size(), QSize(48, 48));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(icon.depth(), 32);

    const QImage logo(":/tesselmo/logo.png");
    EXPECT_EQ(logo.size(), QSize(360, 90));
    EXPECT_EQ(logo.format(), QImage::Format_Indexed8);
    EXPECT_LE(logo.colorCount(), 256);

    // The picture is wider than the window, which cuts off its right edge.
    auto* img = Find<QLabel>(*about, "imgLogo");
    EXPECT_EQ(img->geometry(), QRect(0, 0, 360, 90));
    EXPECT_EQ(img->pixmap().size(), QSize(360, 90));
}

TEST_F(AboutTest, LabelsFitTheirTextsInsideTheWindow) {
    // Long translations as well as the built-in texts: each label grows with its text.
    WriteLanguage("Lang.ini", "[Translations]\n"
                              "FrmMain.Caption=Ein sehr langer Produktname für Ordner\n"
                              "lblLastUpdated.Caption=Zuletzt aktualisiert am 8. Juli 2013\n"
                              "lblLicense.Caption=Freigegeben unter der MIT-Lizenz (siehe LICENSE)\n");
    CreateWindows();
    main->show();
    for (const char* language : {"", "Lang"}) {
        SCOPED_TRACE(language);
        if (*language) {
            about->close();
            ChooseLanguage(language);
        }
        ChooseAbout();
        int lastBottom = 90;
        for (const char* name : {"lblSoftName", "lblVersion", "lblLastUpdated", "lblLicense"}) {
            SCOPED_TRACE(name);
            auto* label = Find<QLabel>(*about, name);
            const QRect box = label->geometry();
            EXPECT_GE(box.width(), label->sizeHint().width());
            EXPECT_GE(box.height(), label->sizeHint().height());
            EXPECT_LE(box.right(), about->width() - 1);
            EXPECT_GE(box.top(), lastBottom) << "labels overlap or are out of order";
            lastBottom = box.bottom();
        }
        EXPECT_LE(lastBottom, about->height() - 1);
        about->grab().save(
            QString(TESSELMO_BINARY_DIR "/about-%1.png").arg(*language ? language : "English"));
    }
}

} // namespace
} // namespace tesselmo::testing
