#pragma once
// A TrueType/OpenType font file in memory, read with stb_truetype.
//
// stb_truetype trusts its input, so load() first checks the sfnt header and that every table
// lies inside the file; a missing, truncated or non-font file is a RasterError, never a crash.
// The contents of the tables are still trusted: fonts come from the system's font packages,
// never from downloads or save files.
// Fonts are shared (atlases and sprite glyph layers keep them alive) and immutable.

#include <memory>
#include <string>
#include <vector>

#include "platform/raster/geometry.h"
#include "platform/raster/path.h"

namespace qv::raster {

struct FontVerticalMetrics {
  int ascent = 0;   // above the baseline, positive, font units
  int descent = 0;  // below the baseline, negative, font units
  int lineGap = 0;
};

// Coverage of one glyph; (left, top) is the offset of the bitmap from the pen on the baseline,
// in pixels with y down (top is negative for glyphs above the baseline).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<unsigned char> coverage;
};

class Font {
 public:
  static std::shared_ptr<const Font> load(const std::string& path);
  // `name` only appears in error messages and logs.
  static std::shared_ptr<const Font> fromBytes(std::vector<unsigned char> bytes,
                                               const std::string& name);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }
  // 0 (the font's "missing glyph") when the font has no glyph for the code point.
  [[nodiscard]] int glyphIndex(char32_t codepoint) const;
  [[nodiscard]] bool hasGlyph(char32_t codepoint) const { return glyphIndex(codepoint) != 0; }
  // Scale from font units to pixels for a font size of `pixels` per em.
  [[nodiscard]] float scaleForPixelSize(float pixels) const;
  [[nodiscard]] FontVerticalMetrics verticalMetrics() const;
  [[nodiscard]] int advanceWidth(int glyph) const;
  // Pair adjustment from the 'kern' table or GPOS, font units (negative pulls closer).
  [[nodiscard]] int kernAdvance(int leftGlyph, int rightGlyph) const;
  [[nodiscard]] bool hasKerning() const;
  [[nodiscard]] GlyphBitmap rasterize(int glyph, float scale) const;
  // Outline in font units with y pointing down and the pen at the origin.
  [[nodiscard]] Path outline(int glyph) const;

 private:
  struct Impl;
  Font(std::unique_ptr<Impl> impl, std::string name);

  std::unique_ptr<Impl> impl_;
  std::string name_;
};

}  // namespace qv::raster
