#include "ui/AppContext.h"

#include "BuildSettings.h"

namespace tesselmo::ui {

void AppContext::OpenHomePage() const {
    if (openExternal)
        openExternal(QString::fromUtf8(HomePageAddress));
}

} // namespace tesselmo::ui
