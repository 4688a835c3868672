#include "ui/WindowStyle.h"

#include <QFont>
#include <QGuiApplication>
#include <QIcon>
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
    return QIcon(QStringLiteral(":/tesselmo/tesselmo.png"));
}

void CentreOnFirstShow(QWidget& window) {
    static const char* const centred = "tesselmoCentred";
    if (window.property(centred).toBool())
        return;
    window.setProperty(centred, true);
    CentreOnScreen(window);
}

} // namespace tesselmo::ui
