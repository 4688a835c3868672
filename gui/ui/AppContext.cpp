#include "ui/AppContext.h"

#include "BuildSettings.h"

namespace tesselmo::ui {

void AppContext::OpenHomePage() const {
    const bool opened = openExternal && openExternal(QString::fromUtf8(HomePageAddress));
    if (!opened && mainStatus)
        mainStatus(msg::HomeFailed, "  ");
}

} // namespace tesselmo::ui
