#pragma once
// What the web build's navigation files share: the build settings in the order the page's
// navigation library reads them (scripts/web/site/nav_bridge.js).

#include "platform/nav/nav_build_settings.h"

#include <array>

namespace qv::nav {

std::array<float, 16> pageNavConfig(const NavBuildSettings& settings);

}  // namespace qv::nav
