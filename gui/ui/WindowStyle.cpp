#include "ui/WindowStyle.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace tesselmo::ui {

void ApplyWindowFont(QWidget& window) {
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                    QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")});
        return true;
    }();
    (void)substituted;
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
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
    // Every picture of the set is added with its own size, read from the file.
    const QDir icons(QStringLiteral(":/tesselmo/icons"));
    QIcon icon;
    for (const QString& name : icons.entryList({QStringLiteral("tesselmo-*.png")}, QDir::Files))
        icon.addFile(icons.filePath(name));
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
