#pragma once
// Finding the game's fonts among the system's (fontconfig). The game ships no font files: its
// UI uses DejaVu Sans, which Debian's fonts-dejavu-core installs everywhere.

#include <memory>
#include <string>
#include <string_view>

#include "platform/raster/font.h"

namespace qv::raster {

inline constexpr std::string_view kUiFontFamily = "DejaVu Sans";

// Path of the installed font file of `family` (case-insensitive) in the bold or regular weight.
// Throws RasterError when fontconfig knows no TrueType/OpenType font of that family. A family
// without a bold face yields its regular face (with a warning in the log).
std::string findSystemFont(std::string_view family, bool bold);

// The loaded font of `family`, loaded once per process and then shared. Thread-safe.
std::shared_ptr<const Font> systemFont(std::string_view family, bool bold);

}  // namespace qv::raster
