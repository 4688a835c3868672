#include "ui/WindowStyle.h"

#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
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
    // Made once and shared by every window. Each picture is added at the size its name
    // gives, so it is decoded once, at that size, and never read just to learn its size.
    static const QIcon icon = [] {
        const QDir icons(QStringLiteral(":/tesselmo/icons"));
        const QString prefix = QStringLiteral("tesselmo-");
        QIcon set;
        for (const QString& name : icons.entryList({prefix + QStringLiteral("*.png")}, QDir::Files)) {
            bool isNumber = false;
            const int side =
                QStringView(name).sliced(prefix.size(), name.size() - prefix.size() - 4).toInt(&isNumber);
            set.addFile(icons.filePath(name), isNumber ? QSize(side, side) : QSize());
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

void CentreOnFirstShow(QWidget& window) {
    static const char* const centred = "tesselmoCentred";
    if (window.property(centred).toBool())
        return;
    window.setProperty(centred, true);
    CentreOnScreen(window);
}

} // namespace tesselmo::ui
