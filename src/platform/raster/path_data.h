#pragma once
// The text form of sprite paths, a subset of SVG path data: M L H V Q C Z in absolute
// (upper-case) and relative (lower-case) forms, numbers separated by blanks or commas, and
// repeated coordinate groups after a command.

#include <string>
#include <string_view>

#include "platform/raster/path.h"

namespace qv::raster {

// Throws RasterError "at character N: ..." for anything it cannot read. At most 10000 commands.
Path parsePathData(std::string_view text);
// Absolute commands with enough digits that parsing gives the same path back.
std::string formatPathData(const Path& path);

}  // namespace qv::raster
