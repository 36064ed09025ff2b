// The web build's font lookup: the page has no fontconfig, so the fonts the game uses are
// packed with the build (from Debian's fonts-dejavu-core) under /fonts.

#include <algorithm>
#include <cctype>
#include <string>

#include <fmt/format.h>

#include "platform/raster/raster_error.h"
#include "platform/raster/system_font.h"

namespace qv::raster {
namespace {

constexpr const char* kPackedFontDir = "/fonts";

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

std::string findSystemFont(std::string_view family, bool bold) {
  if (family.empty()) throw RasterError("no font family given");
  if (lowered(family) != lowered(kUiFontFamily)) {
    throw RasterError(
        fmt::format("no packed TrueType font of family '{}'{}", family, bold ? " (bold)" : ""));
  }
  return fmt::format("{}/DejaVuSans{}.ttf", kPackedFontDir, bold ? "-Bold" : "");
}

}  // namespace qv::raster
