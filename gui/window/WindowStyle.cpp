#include "window/WindowStyle.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace tesselmo::ui {

void ApplyWindowFont(QWidget& window) {
    // Resolved against the font database once; every window then shares the same font.
    static const QFont font = [] {
        QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                    QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")});
        QFont tahoma(QStringLiteral("Tahoma"));
        tahoma.setPixelSize(11);
        (void)QFontInfo(tahoma).family();
        // Menus and tooltips are windows of their own, which take the desktop's fonts (or,
        // under Wine, a serif stand-in) unless told; they show in the windows' font.
        QApplication::setFont(tahoma, "QMenu");
        QToolTip::setFont(tahoma);
        return tahoma;
    }();
    window.setFont(font);
}

void MakeFixedFrame(QWidget& window, bool minimiseButton) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (minimiseButton)
        flags |= Qt::WindowMinimizeButtonHint;
    window.setWindowFlags(flags);
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

QIcon ProgramIcon() {
    // Made once for every window; each picture is added at the size its name gives.
    static const QIcon icon = [] {
        const QDir icons(QStringLiteral(":/tesselmo/icons"));
        const QString prefix = QStringLiteral("tesselmo-");
        QIcon set;
        for (const QString& name : icons.entryList({prefix + QStringLiteral("*.png")}, QDir::Files)) {
            bool isNumber = false;
            const int side =
                QStringView(name).sliced(prefix.size(), name.size() - prefix.size() - 4).toInt(&isNumber);
            if (isNumber && side <= LargestWindowIconSide)
                set.addFile(icons.filePath(name), QSize(side, side));
        }
        return set;
    }();
    return icon;
}

QPixmap LogoPixmap(double devicePixelRatio) {
    const QString plain = QStringLiteral(":/tesselmo/logo.png");
    if (devicePixelRatio <= 1.0)
        return QPixmap(plain);
    QPixmap fine(QStringLiteral(":/tesselmo/logo@2x.png"));
    if (devicePixelRatio != 2.0) {
        // Resampled once here, smoothly, rather than stretched on every paint.
        const QSize logical = QImageReader(plain).size();
        fine = fine.scaled((QSizeF(logical) * devicePixelRatio).toSize(), Qt::IgnoreAspectRatio,
                           Qt::SmoothTransformation);
    }
    fine.setDevicePixelRatio(devicePixelRatio);
    return fine;
}

namespace {

// How long after its first showing a window may still get its frame: the window manager
// frames it as soon as it is mapped.
constexpr int FrameArrivalMs = 3000;

// Until the window system has framed a window, its frame is just its client area (on X11
// the frame is known once the window manager has taken the window in). Centred by that,
// the framed window would stand low by half its title bar; so it is centred once more when
// its frame first grows, soon after the first showing.
class CentreWhenFramed : public QObject {
public:
    explicit CentreWhenFramed(QWidget& window)
        : QObject(&window), window_(window), frame_(window.frameSize()) {
        window.installEventFilter(this);
        QTimer::singleShot(FrameArrivalMs, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window system may keep the client where it was and add the frame around it,
        // so the window gets no move: its first paint and activation are looked at too.
        const QEvent::Type type = event->type();
        const bool mayHaveFrame = type == QEvent::Move || type == QEvent::Resize || type == QEvent::Paint ||
                                  type == QEvent::WindowActivate;
        if (watched == &window_ && mayHaveFrame && window_.frameSize() != frame_) {
            window_.removeEventFilter(this);
            CentreOnScreen(window_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    QSize frame_;
};

} // namespace

void CentreOnFirstShow(QWidget& window) {
    static const char* const centred = "tesselmoCentred";
    if (window.property(centred).toBool())
        return;
    window.setProperty(centred, true);
    CentreOnScreen(window);
    new CentreWhenFramed(window);
}

} // namespace tesselmo::ui
