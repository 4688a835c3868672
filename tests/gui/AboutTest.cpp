// The About window and the two commands that open the home page, driven through the main
// window's menu as a user would, with the desktop's opener replaced by a recorder.

#include "GuiFixture.h"

#include "BuildSettings.h"
#include "about/AboutWindow.h"
#include "window/MenuText.h"
#include "window/WindowStyle.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

namespace tesselmo::testing {
namespace {

class AboutTest : public WithAboutTest {
protected:
    void ChooseAbout() { Find<QAction>(*main, "About")->trigger(); }

    QString Text(const char* label) { return Find<QLabel>(*about, label)->text(); }

    std::vector<QString> Texts() {
        return {about->windowTitle(), Text("lblSoftName"), Text("lblVersion"), Text("lblLastUpdated"),
                Text("lblLicense")};
    }

    int AboutWindowCount() {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<AboutWindow*>(widget))
                ++count;
        return count;
    }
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

// Nothing shows the About window before About is chosen, so the main window makes it then,
// as its own window, and shows that one window on every later About.
TEST_F(AboutTest, TheFirstAboutMakesTheWindowAndLaterOnesShowTheSameOne) {
    CreateMain();
    main->show();
    EXPECT_TRUE(main->findChildren<AboutWindow*>().isEmpty());
    ChooseAbout();
    const QList<AboutWindow*> made = main->findChildren<AboutWindow*>();
    ASSERT_EQ(made.size(), 1);
    AboutWindow* shown = made.front();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isWindow());
    EXPECT_FALSE(shown->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(shown->windowTitle(), "Version Information");

    shown->close();
    ChooseAbout();
    EXPECT_EQ(main->findChildren<AboutWindow*>(), QList<AboutWindow*>{shown});
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(AboutWindowCount(), 1);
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

// Escape closes the About window as it closes any dialog-like window; only Escape alone
// does, and the window opens again as before, translated anew. The main window stays.
TEST_F(AboutTest, EscapeClosesTheWindowAndAboutOpensItAgain) {
    WriteLanguage("Deutsch.ini", kFullTranslation);
    CreateWindows();
    main->show();
    ChooseAbout();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));
    for (Qt::KeyboardModifiers modifiers : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        QTest::keyClick(about.get(), Qt::Key_Escape, modifiers);
        EXPECT_TRUE(about->isVisible()) << modifiers.toInt();
    }
    QTest::keyClick(about.get(), Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(AboutWindowCount(), 1);

    ChooseLanguage("Deutsch");
    ChooseAbout();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(Texts()[0], "Versionsinformation");
    QTest::keyClick(about.get(), Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
    ChooseAbout();
    EXPECT_TRUE(about->isVisible());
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

TEST_F(AboutTest, HomeAndLogoSayWhenTheHomePageCannotBeOpened) {
    WriteLanguage("Deutsch.ini", "[Messages]\nHomeFailed=Startseite nicht erreichbar!\n");
    CreateWindows();
    openSucceeds = false;
    Find<QAction>(*main, "Home")->trigger();
    EXPECT_EQ(StatusText(), "09:05:07  The home page could not be opened!");

    // The About window has no status line of its own: the main window's says it.
    ChooseLanguage("Deutsch");
    Find<QLabel>(*main, "lblMsg")->clear();
    ChooseAbout();
    QTest::mouseClick(Find<QLabel>(*about, "imgLogo"), Qt::LeftButton, {}, QPoint(180, 45));
    EXPECT_EQ(StatusText(), "09:05:07  Startseite nicht erreichbar!");
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(opened.size(), 2u);

    // Without any opener at all it is the same failure.
    context->openExternal = nullptr;
    Find<QLabel>(*main, "lblMsg")->clear();
    Find<QAction>(*main, "Home")->trigger();
    EXPECT_EQ(StatusText(), "09:05:07  Startseite nicht erreichbar!");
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

    // The 48 x 48 picture is the one the Windows icon holds.
    const QImage icon(":/tesselmo/icons/tesselmo-48.png");
    EXPECT_EQ(icon.size(), QSize(48, 48));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(icon.depth(), 32);

    const QImage logo(":/tesselmo/logo.png");
    EXPECT_EQ(logo.size(), QSize(360, 90));
    EXPECT_EQ(logo.format(), QImage::Format_Indexed8);
    EXPECT_LE(logo.colorCount(), 256);
    const QImage fineLogo(":/tesselmo/logo@2x.png");
    EXPECT_EQ(fineLogo.size(), QSize(720, 180));
    EXPECT_EQ(fineLogo.format(), QImage::Format_Indexed8);

    // The picture is wider than the window, which cuts off its right edge.
    auto* img = Find<QLabel>(*about, "imgLogo");
    EXPECT_EQ(img->geometry(), QRect(0, 0, 360, 90));
    EXPECT_EQ(img->pixmap().deviceIndependentSize(), QSizeF(360, 90));
}

// The icon set that the desktop's icon theme gets is the one the windows carry, every size of
// it as drawn up to the largest a window manager draws, so that none has to scale one; the
// larger ones are not carried, since every window would convert and send them for nothing.
TEST_F(AboutTest, WindowsCarryEveryInstalledIconSizeUpToTheLargestDrawn) {
    CreateWindows();
    const QDir drawn(QStringLiteral(TESSELMO_SOURCE_DIR "/resources/icons"));
    const QStringList files = drawn.entryList({QStringLiteral("tesselmo-*.png")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    const std::vector<std::pair<std::string, QIcon>> icons = {
        {"application", QApplication::windowIcon()},
        {"main window", main->windowIcon()},
        {"About window", about->windowIcon()},
    };
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // Pixmaps hold premultiplied colours; the comparison is made in that form.
        const QImage expected =
            QImage(drawn.filePath(file)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(expected.isNull());
        ASSERT_EQ(expected.width(), expected.height());
        EXPECT_EQ(file, QStringLiteral("tesselmo-%1.png").arg(expected.width())) << "named after its size";
        for (const auto& [owner, windowIcon] : icons) {
            SCOPED_TRACE(owner);
            if (expected.width() > tesselmo::ui::LargestWindowIconSide) {
                EXPECT_FALSE(windowIcon.availableSizes().contains(expected.size()));
                continue;
            }
            EXPECT_TRUE(windowIcon.availableSizes().contains(expected.size()));
            const QImage shown = windowIcon.pixmap(expected.size(), 1.0)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            EXPECT_TRUE(shown == expected) << "not the drawn picture";
        }
    }
}

// The desktop matches the windows to the desktop entry that the build installs.
TEST_F(AboutTest, DesktopFileNameIsTheInstalledEntry) {
    const QString name = QGuiApplication::desktopFileName();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_FALSE(name.endsWith(QStringLiteral(".desktop")));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(TESSELMO_BINARY_DIR "/generated/") + name + ".desktop"))
        << name.toStdString();
}

// On a screen of device pixel ratio 2 (the tests run there with QT_SCALE_FACTOR=2 as well)
// the logo is the finer drawing, pixel for pixel, at the logical size of the plain one.
TEST_F(AboutTest, LogoIsDrawnForTheScreensPixelRatio) {
    CreateWindows();
    ChooseAbout();
    const qreal ratio = about->devicePixelRatioF();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        ASSERT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble())
            << "the run asked for this ratio";
    }
    const QImage expected = QImage(ratio >= 2 ? ":/tesselmo/logo@2x.png" : ":/tesselmo/logo.png")
                                .convertToFormat(QImage::Format_RGB32);
    auto* img = Find<QLabel>(*about, "imgLogo");
    EXPECT_EQ(img->pixmap().devicePixelRatio(), ratio);
    EXPECT_EQ(img->pixmap().deviceIndependentSize(), QSizeF(360, 90));

    // What the window shows: the part of the picture inside its width, as drawn.
    const QImage shown = about->grab(QRect(0, 0, 354, 90)).toImage().convertToFormat(QImage::Format_RGB32);
    const QSize device = (QSizeF(354, 90) * ratio).toSize();
    ASSERT_EQ(shown.size(), device);
    EXPECT_TRUE(shown == expected.copy(QRect(QPoint(0, 0), device))) << "not the drawing for ratio " << ratio;
}

// Whatever the screen, the logo covers the same 360 x 90 of the window; at ratios 1 and 2 it
// is one of the two drawings unchanged, elsewhere the finer one resampled to the screen.
TEST(LogoPixmap, KeepsItsLogicalSizeAtEveryRatio) {
    const QImage plain = QImage(":/tesselmo/logo.png").convertToFormat(QImage::Format_RGB32);
    const QImage fine = QImage(":/tesselmo/logo@2x.png").convertToFormat(QImage::Format_RGB32);
    struct Case {
        double ratio;
        const QImage* drawing; // nullptr: resampled
    };
    for (const Case& c :
         {Case{1.0, &plain}, Case{1.25, nullptr}, Case{1.5, nullptr}, Case{2.0, &fine}, Case{3.0, nullptr}}) {
        SCOPED_TRACE(c.ratio);
        const QPixmap logo = ui::LogoPixmap(c.ratio);
        ASSERT_FALSE(logo.isNull());
        EXPECT_EQ(logo.devicePixelRatio(), c.ratio);
        EXPECT_NEAR(logo.deviceIndependentSize().width(), 360, 0.5);
        EXPECT_NEAR(logo.deviceIndependentSize().height(), 90, 0.5);
        if (c.drawing) {
            EXPECT_TRUE(logo.toImage().convertToFormat(QImage::Format_RGB32) == *c.drawing)
                << "not the drawing";
        }
    }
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
