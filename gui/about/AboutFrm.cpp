/*
 * Sets up the About window once and fills in its translated texts each time the program shows it.
 * The constructor does what does not depend on the language; showEvent then has FormShow translate
 * the window before the base class handles the event. Clicks on the logo come in through
 * eventFilter, which pairs press and release by way of logoPressed_ and ends in imgLogoClick.
 */
#include "about/AboutFrm.h"

#include "app/MainFrm.h"
#include "shell/HomePage.h"
#include "ui/ComponentAdapter.h"
#include "ui/ErrorBox.h"
#include "ui/LabelFit.h"
#include "ui/TextConv.h"
#include "ui/WindowStyle.h"
#include "ui_AboutFrm.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>

#include <string>

namespace tesselmo {

TFrmAbout::TFrmAbout(ui::AppContext& context, const TFrmMain& main, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TFrmAbout>()), context_(context), main_(main) {
    ui::RegisterArtwork();
    ui_->setupUi(this);
    ui::ApplyWindowFont(*this);
    ui::MakeFixedFrame(*this, false);
    setFixedSize(354, 238);
    setWindowIcon(ui::ProgramIcon());
    setAttribute(Qt::WA_QuitOnClose, false);

    // The product name stands out: a little larger, bold, in the colour of highlighted items.
    QFont nameFont = font();
    // Starts from the window's own font, so ApplyWindowFont has to run before this copy is taken.
    nameFont.setPixelSize(12);
    nameFont.setBold(true);
    ui_->lblSoftName->setFont(nameFont);
    QPalette namePalette = ui_->lblSoftName->palette();
    namePalette.setColor(QPalette::WindowText, namePalette.color(QPalette::Highlight));
    ui_->lblSoftName->setPalette(namePalette);

    ui_->lblVersion->setText(QStringLiteral("Version: " TESSELMO_VERSION_SHORT));
    ui_->imgLogo->installEventFilter(this);
    ui::KeepLabelsFitted(*this);
}

TFrmAbout::~TFrmAbout() = default;

void TFrmAbout::showEvent(QShowEvent* event) {
    // A window system's own show (after a restore) is no new showing of the window.
    if (!event->spontaneous())
        ui::RunGuarded([this] { FormShow(this); });
    QWidget::showEvent(event);
    ui::CentreOnFirstShow(*this);
}

void TFrmAbout::FormShow(QObject*) {
    const std::string language = main_.Language();
    ui::TranslateWindow(*this, context_.lang, language);
    // The product name comes from the main window's caption entry. It is set after
    // TranslateWindow, so it wins over a text given to the label there; an empty entry leaves the
    // label as it is.
    const std::string caption = context_.lang.GetTranslation(language, "FrmMain.Caption");
    if (!caption.empty())
        ui::SetLabelText(*ui_->lblSoftName, ui::Q(caption));
}

void TFrmAbout::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFrmAbout::imgLogoClick(QObject*) {
    // Without an openExternal handler a click does nothing.
    if (context_.openExternal)
        context_.openExternal(QString::fromUtf8(HomePageAddress));
}

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ui_->imgLogo)
        return QWidget::eventFilter(watched, event);
    // A click is a left press on the picture followed by a release over it.
    if (event->type() == QEvent::MouseButtonPress) {
        // Set anew by every press: a right press during a left one clears it, so the left release
        // that follows is no click.
        logoPressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Both the position and rect() are in the logo's own coordinates; a release dragged out to
        // (-5, 10) does not count.
        const bool click = logoPressed_ && mouse->button() == Qt::LeftButton &&
                           ui_->imgLogo->rect().contains(mouse->position().toPoint());
        logoPressed_ = false;
        if (click)
            ui::RunGuarded([this] { imgLogoClick(ui_->imgLogo); });
    }
    // The filter only watches; events go on to the logo as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace tesselmo
