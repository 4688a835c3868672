/*
 * Declares a window that only borrows the context and the main form, so both must outlive it.
 */
#pragma once

#include "ui/AppContext.h"

#include <QWidget>

namespace tesselmo {

class TFrmMain;

class TFrmInterval : public QWidget {
    Q_OBJECT

public:
    TFrmInterval(ui::AppContext& context, const TFrmMain& main, QWidget* parent = nullptr);

private:
    ui::AppContext& context_;
    const TFrmMain& main_;
};

} // namespace tesselmo
