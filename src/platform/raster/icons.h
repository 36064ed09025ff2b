#pragma once
// The game's built-in icons, drawn as filled outlines in the unit square (y down). Each icon is
// a sequence of parts: a part either adds to the icon's coverage or cuts it away (key holes,
// the gap around a car's wheels), so icons keep their holes whatever fill they get.

#include <string>
#include <string_view>
#include <vector>

#include "platform/raster/coverage_mask.h"
#include "platform/raster/geometry.h"
#include "platform/raster/path.h"

namespace qv::raster {

struct IconPart {
  Path path;  // unit square, filled with the non-zero rule
  bool cut = false;
};

// Every built-in icon name, in a stable order (the contact sheet and tests iterate it).
const std::vector<std::string>& builtInIconNames();
bool hasIcon(std::string_view name);
// Parts of an icon; throws RasterError naming the icon when it does not exist.
const std::vector<IconPart>& iconParts(std::string_view name);

// Coverage of the icon mapped onto `box` (pixels) in a width x height mask.
CoverageMask rasterizeIcon(std::string_view name, const Rect& box, int width, int height);

}  // namespace qv::raster
