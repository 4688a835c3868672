/*
 * Sets up the interval window with a fixed 223 x 116 client area, the frame coming on top, and no
 * minimise button.
 */
#include "settings/IntervalFrm.h"

#include "app/MainFrm.h"
#include "ui/WindowStyle.h"

namespace tesselmo {

TFrmInterval::TFrmInterval(ui::AppContext& context, const TFrmMain& main, QWidget* parent)
    : QWidget(parent), context_(context), main_(main) {
    setObjectName(QStringLiteral("FrmInterval"));
    setWindowTitle(QStringLiteral("Set  the  interval"));
    ui::ApplyWindowFont(*this);
    ui::MakeFixedFrame(*this, false);
    setFixedSize(223, 116);
}

} // namespace tesselmo
