#include "window/AppContext.h"

#include "BuildSettings.h"

namespace tesselmo::ui {

bool AppContext::OpenHomePage() const {
    return openExternal && openExternal(QString::fromUtf8(HomePageAddress));
}

} // namespace tesselmo::ui
