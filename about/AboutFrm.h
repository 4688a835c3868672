#pragma once

#include "ui/AppContext.h"

#include <QWidget>

namespace tesselmo {

class TFrmMain;

// The About window: product name, version, date and licence, shown modeless.
class TFrmAbout : public QWidget {
    Q_OBJECT

public:
    TFrmAbout(ui::AppContext& context, const TFrmMain& main, QWidget* parent = nullptr);

private:
    ui::AppContext& context_;
    const TFrmMain& main_;
};

} // namespace tesselmo
