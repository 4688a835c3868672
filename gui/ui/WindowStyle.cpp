#include "ui/WindowStyle.h"

#include <QDir>
#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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

namespace {

// Every picture of the program icon, each decoded once at its own size.
std::vector<QImage> DecodeIconPictures() {
    const QDir icons(QStringLiteral(":/tesselmo/icons"));
    std::vector<QImage> pictures;
    for (const QString& name : icons.entryList({QStringLiteral("tesselmo-*.png")}, QDir::Files)) {
        QImage picture(icons.filePath(name));
        if (!picture.isNull())
            pictures.push_back(std::move(picture));
    }
    return pictures;
}

std::shared_future<std::vector<QImage>>& PendingPictures() {
    static std::shared_future<std::vector<QImage>> pending;
    return pending;
}

// The program icon as it is once its pictures are decoded: the first question asked of it
// waits for them, and the icon is made from them then, on the thread that asks.
class ProgramIconEngine : public QIconEngine {
public:
    ProgramIconEngine() : icon_(std::make_shared<std::optional<QIcon>>()) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("tesselmo-program"); }
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }

private:
    ProgramIconEngine(const ProgramIconEngine& other) = default;

    const QIcon& Icon() {
        if (!*icon_) {
            std::shared_future<std::vector<QImage>>& pending = PendingPictures();
            const std::vector<QImage> pictures = pending.valid() ? pending.get() : DecodeIconPictures();
            QIcon icon;
            // Kept unpremultiplied, the form the window system takes them in: made into window
            // icons without a conversion, twice for each window as Qt creates it.
            for (const QImage& picture : pictures)
                icon.addPixmap(QPixmap::fromImage(picture, Qt::NoFormatConversion));
            *icon_ = std::move(icon);
        }
        return **icon_;
    }

    // Shared by the copies Qt makes, so the pixmaps are made once.
    std::shared_ptr<std::optional<QIcon>> icon_;
};

} // namespace

void StartDecodingProgramIcon() {
    if (!PendingPictures().valid())
        PendingPictures() = std::async(std::launch::async, DecodeIconPictures).share();
}

void FinishDecodingProgramIcon() {
    if (PendingPictures().valid())
        PendingPictures().wait();
}

QIcon ProgramIcon() {
    static const QIcon icon(new ProgramIconEngine);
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
