/*
 * Resolves a family name and weight to the path of an installed font file through fontconfig. The
 * request is built as a pattern, completed with fontconfig's substitutions and matched, and the
 * match is then checked for family and format, since fontconfig may answer with another font. The
 * whole exchange runs under one process-wide mutex.
 */
#include "platform/raster/system_font.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include <fmt/format.h>

#include "platform/log/log.h"
#include "platform/raster/raster_error.h"

namespace qv::raster {
namespace {

// Fontconfig's default configuration is not safe to initialise from two threads at once.
std::mutex& fontconfigMutex() {
  // A function-local static is initialised once even if several threads arrive together.
  static std::mutex mutex;
  return mutex;
}

bool sameFamily(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: std::tolower is undefined for negative char values.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A font can carry several family names, for instance in different languages, so each is tried
// until fontconfig reports no more.
bool matchHasFamily(FcPattern* match, std::string_view family) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (sameFamily(reinterpret_cast<const char*>(value), family)) return true;
  }
  return false;
}

bool isScalableSfnt(FcPattern* match) {
  FcChar8* format = nullptr;
  // A font that doesn't state its format is treated as unusable.
  if (FcPatternGetString(match, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
  const std::string_view f(reinterpret_cast<const char*>(format));
  return f == "TrueType" || f == "CFF";
}

struct PatternDeleter {
  // Patterns come from a C library and need its own release call. unique_ptr skips it for null, so
  // a failed match needs no special care.
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

}  // namespace

std::string findSystemFont(std::string_view family, bool bold) {
  const std::string familyName(family);
  const std::string what = fmt::format("'{}'{}", familyName, bold ? " (bold)" : "");
  if (familyName.empty()) throw RasterError("no font family given");
  std::lock_guard lock(fontconfigMutex());
  if (FcInit() == FcFalse) throw RasterError("fontconfig failed to initialise");
  PatternPtr pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY,
                     reinterpret_cast<const FcChar8*>(familyName.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // Both substitutions must be applied before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  // Fontconfig always offers a substitute; the game wants the family it asked for.
  if (!match || !matchHasFamily(match.get(), familyName) || !isScalableSfnt(match.get())) {
    throw RasterError(fmt::format("no installed TrueType font of family {}", what));
  }
  // Stays regular if the font states no weight, so a bold request then logs the warning.
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
  if (bold && weight < FC_WEIGHT_BOLD) {
    log::warningf("font family '{}' has no bold face; using its regular face", familyName);
  }
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
    throw RasterError(fmt::format("fontconfig gave no file for font {}", what));
  }
  // `file` points into `match`; the returned string copies it before the pattern is destroyed.
  return reinterpret_cast<const char*>(file);
}

}  // namespace qv::raster
