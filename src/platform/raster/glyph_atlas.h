#pragma once
// Glyphs of one font at one exact pixel size, rasterized on first use into a single-channel
// coverage atlas that grows downwards (to 4096 px at most; glyphs beyond that are drawn blank
// and logged once). The UI asks for the pixel size it will display, so text stays crisp at
// every UI scale; an atlas per (font, size) is cheap. Upload image() as a one-channel texture
// and sample it as alpha (or coverage) times the quad's colour.
//
// Outlines: with `outlinePx` > 0 each glyph is also stored dilated by that radius in its own
// rectangle. Drawing the dilated copy in the outline colour under the normal glyph gives a
// clean outline of uniform width, which drawing offset copies cannot (they leave gaps on
// diagonals and cost 8 quads per glyph). The drop shadow reuses the same rectangles, offset.
//
// Not thread-safe: one atlas belongs to the thread that lays out and uploads text.

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/raster/font.h"
#include "platform/raster/geometry.h"
#include "platform/raster/image.h"
#include "platform/raster/shelf_packer.h"

namespace qv::raster {

struct GlyphAtlasOptions {
  int padding = 2;    // free pixels around each glyph (1..4), so filtering never bleeds
  int outlinePx = 0;  // 0..8; 0 stores no outline copies
};

struct GlyphInfo {
  char32_t codepoint = 0;
  int glyphIndex = 0;
  bool replaced = false;  // the font lacks the code point; this is the fallback glyph
  float advance = 0;      // pixels
  // Bitmap rectangle in the atlas and its offset from the pen on the baseline (y down).
  AtlasRect rect;
  int left = 0;
  int top = 0;
  // Dilated copy (only when the atlas has an outline radius).
  AtlasRect outlineRect;
  int outlineLeft = 0;
  int outlineTop = 0;
};

class GlyphAtlas {
 public:
  // Throws RasterError for a null font, a pixel size outside 1..512 or bad options.
  GlyphAtlas(std::shared_ptr<const Font> font, int pixelSize, GlyphAtlasOptions options = {});

  // The glyph for `codepoint`, rasterized now if needed. A code point the font lacks maps to
  // U+FFFD, or '?' when the font lacks that too. The reference stays valid for the atlas' life.
  const GlyphInfo& glyph(char32_t codepoint);
  // Rasterizes every glyph of a text ahead of time (e.g. while a scene loads).
  void addGlyphs(std::string_view utf8);
  // Pair adjustment in pixels between two code points (negative pulls closer).
  float kerning(char32_t left, char32_t right);

  [[nodiscard]] int pixelSize() const { return pixelSize_; }
  [[nodiscard]] int outlinePx() const { return options_.outlinePx; }
  [[nodiscard]] const Font& font() const { return *font_; }
  [[nodiscard]] const std::shared_ptr<const Font>& sharedFont() const { return font_; }
  [[nodiscard]] float ascent() const { return ascent_; }
  [[nodiscard]] float descent() const { return descent_; }  // negative
  [[nodiscard]] float lineHeight() const { return lineHeight_; }

  [[nodiscard]] const AlphaImage& image() const { return image_; }
  // Changes whenever image() changes (new glyphs, growth): re-upload when it differs.
  [[nodiscard]] std::uint64_t version() const { return version_; }
  // Texture coordinates (0..1) of a rectangle for the atlas' current size.
  [[nodiscard]] Rect uv(const AtlasRect& r) const;

 private:
  const GlyphInfo& insert(char32_t codepoint);
  AtlasRect store(int w, int h, const unsigned char* coverage);
  // The code point whose glyph stands in for a missing one (0: the font's "missing" glyph).
  char32_t fallbackFor(char32_t codepoint) const;

  std::shared_ptr<const Font> font_;
  int pixelSize_;
  GlyphAtlasOptions options_;
  float scale_ = 0;
  float ascent_ = 0;
  float descent_ = 0;
  float lineHeight_ = 0;
  AlphaImage image_;
  ShelfPacker packer_;
  std::uint64_t version_ = 1;
  bool reportedFull_ = false;
  std::unordered_map<char32_t, GlyphInfo> glyphs_;
  std::unordered_map<std::uint64_t, float> kerning_;
};

}  // namespace qv::raster
