#pragma once
// Lays out a UTF-8 text in a box: lines, wrapping, alignment and best-fit shrinking, giving one
// textured quad per visible glyph. Positions are in pixels relative to the box's top-left.
//
// Spaces always keep their advance, including trailing and repeated ones (labels are padded
// with blanks on purpose); only the blanks at a wrap point are dropped. '\n' breaks a line,
// '\r' is ignored, a tab advances like four spaces and other control characters are skipped.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/raster/geometry.h"
#include "platform/raster/glyph_atlas.h"

namespace qv::raster {

enum class HAlign : std::uint8_t { left, centre, right };
enum class VAlign : std::uint8_t { top, middle, bottom };

struct TextLayoutOptions {
  // Box size in pixels; 0 means unbounded along that axis (alignment is then about x = 0 or
  // y = 0, and no wrapping or fitting happens along it).
  float boxWidth = 0;
  float boxHeight = 0;
  HAlign hAlign = HAlign::left;
  VAlign vAlign = VAlign::top;
  bool wrap = false;
  float lineSpacing = 1.0f;  // multiple of the font's line height
  // Shrink the text uniformly (down to minScale) until it fits the box. The quads are then
  // scaled copies of the atlas glyphs; for the crispest result lay the text out again with an
  // atlas of pixel size floor(pixelSize * scale), which fits at (about) full scale.
  bool bestFit = false;
  float minScale = 0.5f;
};

struct GlyphQuad {
  char32_t codepoint = 0;
  int line = 0;
  Rect dst;  // pixels, relative to the box
  Rect uv;   // atlas texture coordinates for the atlas size at layout time
  AtlasRect atlasRect;
  // The dilated copy for outlines (empty when the atlas stores none).
  Rect outlineDst;
  Rect outlineUv;
  AtlasRect outlineAtlasRect;
};

struct TextLine {
  float x = 0;         // left edge of the line's pen run
  float baseline = 0;  // y of the baseline
  float width = 0;     // advance width including kept spaces
  std::size_t firstQuad = 0;
  std::size_t quadCount = 0;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  // Logical bounds: from the first line's ascent to the last line's descent, as wide as the
  // widest line's advance (so blanks count).
  Rect bounds;
  float scale = 1.0f;  // < 1 when best fit shrank the text
  bool fits = true;    // false when the text overflows the box even at the final scale
  std::uint64_t atlasVersion = 0;
};

// Rasterizes missing glyphs into `atlas` as a side effect. Throws RasterError for a negative or
// non-finite box, a line spacing outside 0.1..10 or a min scale outside 0.05..1.
TextLayout layoutText(std::string_view utf8, GlyphAtlas& atlas, const TextLayoutOptions& options);

// Recomputes the quads' uv after the atlas grew (layout.atlasVersion != atlas.version()).
void refreshUvs(TextLayout& layout, const GlyphAtlas& atlas);

}  // namespace qv::raster
