/*
 * Sets the About window's title, font and fixed frame once, at construction.
 */
#include "about/AboutFrm.h"

#include "app/MainFrm.h"
#include "ui/WindowStyle.h"

namespace tesselmo {

// Both references are kept, not copied, so context and main must outlive this window.
TFrmAbout::TFrmAbout(ui::AppContext& context, const TFrmMain& main, QWidget* parent)
    : QWidget(parent), context_(context), main_(main) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("Version Information"));
    ui::ApplyWindowFont(*this);
    ui::MakeFixedFrame(*this, false);
    setFixedSize(354, 238);
}

} // namespace tesselmo
