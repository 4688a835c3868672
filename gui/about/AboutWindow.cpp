/*
 * Builds the hidden About window once and refreshes what can change while the program runs: the
 * texts and the logo. The set-up helper is given Retranslate as its callback, while showEvent
 * takes care of the logo, whose sharpness depends on the screen. A click on the logo asks the
 * context to open the home page, and a failure leaves the window as a signal.
 */
#include "about/AboutWindow.h"

#include "BuildSettings.h"
#include "input/ClickFilter.h"
#include "ui_AboutWindow.h"
#include "window/Accessibility.h"
#include "window/LabelText.h"
#include "window/TextConv.h"
#include "window/WidgetWindow.h"
#include "window/WindowSetUp.h"
#include "window/WindowStyle.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <QWindow>

#include <string>

namespace tesselmo {

AboutWindow::AboutWindow(ui::AppContext& context, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::AboutWindow>()), context_(context) {
    ui::SetUpWindow(*this, *ui_, ui::WindowSetUp::Dialog({354, 238}, [this] { Retranslate(); }));
    setWindowIcon(ui::ProgramIcon());
    setAttribute(Qt::WA_QuitOnClose, false);

    // The product name stands out: a little larger, bold, in the colour of highlighted items.
    QFont nameFont = font();
    nameFont.setPixelSize(12);
    nameFont.setBold(true);
    ui_->lblSoftName->setFont(nameFont);
    // Fitted only after the font is set, since the bold text measures differently from the default
    // one.
    ui::FitLabelToText(*ui_->lblSoftName);
    QPalette namePalette = ui_->lblSoftName->palette();
    namePalette.setColor(QPalette::WindowText, namePalette.color(QPalette::Highlight));
    ui_->lblSoftName->setPalette(namePalette);

    // The two texts are joined at compile time, so TESSELMO_VERSION_SHORT must be a string
    // literal.
    ui::SetLabelText(*ui_->lblVersion, QStringLiteral("Version: " TESSELMO_VERSION_SHORT));
    ui::OnClick(*ui_->imgLogo, this, &AboutWindow::imgLogoClick);
    UpdateLogo();
}

// Defined here, where Ui::AboutWindow is a complete type, as the unique_ptr needs to delete it.
AboutWindow::~AboutWindow() = default;

void AboutWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Its screen is known once shown; a move to a screen of another pixel ratio swaps the logo.
    if (QWindow* handle = windowHandle(); handle && !screenWatched_) {
        // The window is shown many times over its life; the flag keeps it to one connection.
        screenWatched_ = true;
        connect(handle, &QWindow::screenChanged, this, [this] { UpdateLogo(); });
    }
    UpdateLogo();
}

void AboutWindow::UpdateLogo() {
    const double ratio = devicePixelRatioF();
    // A null pixmap reports a ratio of 1, so on an ordinary screen only the isNull test gets the
    // first logo drawn.
    if (ui_->imgLogo->pixmap().devicePixelRatio() != ratio || ui_->imgLogo->pixmap().isNull())
        ui_->imgLogo->setPixmap(ui::LogoPixmap(ratio));
}

void AboutWindow::Retranslate() {
    const std::string& language = context_.Language();
    ui::TranslateWindow(*this, context_.lang, language);
    // Without a translated caption the label keeps the text it has.
    const std::string caption = context_.lang.GetTranslation(language, "FrmMain.Caption");
    if (!caption.empty())
        ui::SetLabelText(*ui_->lblSoftName, ui::Q(caption));
    // The logo is no anonymous picture to a screen reader: it is the product's.
    ui::NameAfter(*ui_->imgLogo, *ui_->lblSoftName);
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AboutWindow::imgLogoClick() {
    if (!context_.OpenHomePage())
        emit HomePageFailed();
}

} // namespace tesselmo
