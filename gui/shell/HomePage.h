#pragma once

#include "BuildSettings.h"

namespace tesselmo {

// The product's home page, opened by the Home command and by a click on the About window's
// logo. Set when the program is built (cache variable TESSELMO_HOME_PAGE).
inline constexpr const char HomePageAddress[] = TESSELMO_HOME_PAGE;

// The maker's web site, carried as the hint of the Home menu item (TESSELMO_MAKER_SITE).
inline constexpr const char MakerSiteAddress[] = TESSELMO_MAKER_SITE;

} // namespace tesselmo
