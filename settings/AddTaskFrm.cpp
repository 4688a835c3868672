/*
 * Sets up the Add Task window; the frame flags include Qt::Window, so it stays a separate window
 * even when given a parent.
 */
#include "settings/AddTaskFrm.h"

#include "app/MainFrm.h"
#include "ui/WindowStyle.h"

namespace tesselmo {

TFrmAddTask::TFrmAddTask(ui::AppContext& context, const TFrmMain& main, QWidget* parent)
    : QWidget(parent), context_(context), main_(main) {
    setObjectName(QStringLiteral("FrmAddTask"));
    setWindowTitle(QStringLiteral("Add Task"));
    ui::ApplyWindowFont(*this);
    ui::MakeFixedFrame(*this, false);
    setFixedSize(374, 225);
}

} // namespace tesselmo
