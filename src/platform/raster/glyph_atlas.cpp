/*
 * Caches the glyphs of one font at one size, with their pixels packed into a single alpha image.
 * glyph() answers from the map; on a miss insert() rasterizes the glyph and store() finds a slot,
 * copies the coverage and raises the version. The image and the packer must keep the same size, so
 * store() grows them together. Growth changes the divisor in uv(), so texture coordinates taken
 * earlier no longer match.
 */
#include "platform/raster/glyph_atlas.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <fmt/format.h>

#include "platform/log/log.h"
#include "platform/raster/dilate.h"
#include "platform/raster/raster_error.h"
#include "platform/raster/utf8.h"

namespace qv::raster {
namespace {

constexpr int kMaxPixelSize = 512;
constexpr int kMaxOutline = 8;
constexpr int kMaxInitialHeight = 256;
// Phones' GPUs commonly cap textures at 4096 px a side.
constexpr int kMaxAtlasSide = 4096;

int atlasWidthFor(int pixelSize, const GlyphAtlasOptions& options) {
  // Room for about eight of the widest glyphs per shelf.
  const int cell = pixelSize * 3 / 2 + 2 * options.outlinePx + 2 * options.padding;
  // At 20 px with default options a cell is 30 + 4 = 34, so 8 cells want 272 and the width becomes
  // 512. At 512 px the 6176 wanted rounds up to 8192 and is cut to 4096.
  const auto wanted = static_cast<unsigned>(std::max(cell * 8, 256));
  return static_cast<int>(std::min(std::bit_ceil(wanted), static_cast<unsigned>(kMaxAtlasSide)));
}

int initialHeightFor(int pixelSize, const GlyphAtlasOptions& options) {
  // One shelf of the tallest glyphs: a label's few characters seldom need more, and the atlas
  // doubles when they do.
  const int cell = pixelSize * 3 / 2 + 2 * options.outlinePx + 2 * options.padding;
  // At 20 px the cell of 34 rounds up to 64. Big sizes start at the 256 cap, lower than their
  // cell, and rely on store() to grow.
  const auto wanted = static_cast<unsigned>(std::max(cell, 32));
  return static_cast<int>(
      std::min(std::bit_ceil(wanted), static_cast<unsigned>(kMaxInitialHeight)));
}

}  // namespace

// The packer starts at 0 x 0 because its real size may be worked out only after the arguments pass
// their checks.
GlyphAtlas::GlyphAtlas(std::shared_ptr<const Font> font, int pixelSize, GlyphAtlasOptions options)
    : font_(std::move(font)), pixelSize_(pixelSize), options_(options), packer_(0, 0) {
  if (!font_) throw RasterError("glyph atlas needs a font");
  if (pixelSize < 1 || pixelSize > kMaxPixelSize) {
    throw RasterError(
        fmt::format("glyph pixel size {} is outside 1..{}", pixelSize, kMaxPixelSize));
  }
  if (options.padding < 1 || options.padding > 4) {
    throw RasterError(fmt::format("glyph padding {} is outside 1..4", options.padding));
  }
  if (options.outlinePx < 0 || options.outlinePx > kMaxOutline) {
    throw RasterError(
        fmt::format("text outline {} px is outside 0..{}", options.outlinePx, kMaxOutline));
  }
  scale_ = font_->scaleForPixelSize(static_cast<float>(pixelSize));
  const FontVerticalMetrics vm = font_->verticalMetrics();
  ascent_ = static_cast<float>(vm.ascent) * scale_;
  descent_ = static_cast<float>(vm.descent) * scale_;
  // descent is negative, so subtracting it adds: 800, -200 and a gap of 100 make 1100 units, or 22
  // px at scale 0.02.
  lineHeight_ = static_cast<float>(vm.ascent - vm.descent + vm.lineGap) * scale_;
  const int width = atlasWidthFor(pixelSize, options);
  const int height = initialHeightFor(pixelSize, options);
  image_ = AlphaImage(width, height);
  packer_ = ShelfPacker(width, height);
}

char32_t GlyphAtlas::fallbackFor(char32_t codepoint) const {
  for (const char32_t fallback : {kReplacementChar, U'?'}) {
    // Skipping the code point itself lets a missing U+FFFD fall through to '?'.
    if (fallback != codepoint && font_->hasGlyph(fallback)) return fallback;
  }
  return 0;
}

// unordered_map keeps references to its elements valid when it rehashes, so callers may hold the
// result while more glyphs are added.
const GlyphInfo& GlyphAtlas::glyph(char32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  return insert(codepoint);
}

void GlyphAtlas::addGlyphs(std::string_view utf8) {
  for (const char32_t c : decodeUtf8(utf8)) glyph(c);
}

float GlyphAtlas::kerning(char32_t left, char32_t right) {
  // Left in the high half, right in the low half, so "AV" and "VA" get separate entries.
  const std::uint64_t key = (std::uint64_t{left} << 32) | right;
  if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
  const float k =
      static_cast<float>(font_->kernAdvance(glyph(left).glyphIndex, glyph(right).glyphIndex)) *
      scale_;
  kerning_.emplace(key, k);
  return k;
}

AtlasRect GlyphAtlas::store(int w, int h, const unsigned char* coverage) {
  const int pad = options_.padding;
  std::optional<AtlasRect> slot = packer_.place(w + 2 * pad, h + 2 * pad);
  // Doubles the height until the slot fits or 4096 is reached. The width test stops a glyph wider
  // than the image from growing it in vain, since only the height changes.
  while (!slot && image_.height() * 2 <= kMaxAtlasSide && w + 2 * pad <= image_.width()) {
    image_.resize(image_.width(), image_.height() * 2);
    packer_.growHeight(image_.height());
    slot = packer_.place(w + 2 * pad, h + 2 * pad);
  }
  if (!slot) {
    if (!reportedFull_) {
      log::errorf("glyph atlas for {} at {} px is full; further glyphs are drawn blank",
                  font_->name(), pixelSize_);
      reportedFull_ = true;
    }
    // insert() caches this empty rectangle, so the glyph keeps its advance and is not tried again.
    return {};
  }
  // The rectangle leaves out the padding: a 10 x 12 glyph with padding 2 takes a 14 x 16 slot, and
  // from slot (0,0) its pixels start at (2,2).
  const AtlasRect r{slot->x + pad, slot->y + pad, w, h};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image_.set(r.x + x, r.y + y, coverage[y * w + x]);
  }
  ++version_;
  return r;
}

const GlyphInfo& GlyphAtlas::insert(char32_t codepoint) {
  GlyphInfo info;
  info.codepoint = codepoint;
  info.glyphIndex = font_->glyphIndex(codepoint);
  if (info.glyphIndex == 0 && codepoint != 0) {
    // Share the stand-in's atlas pixels instead of storing them again.
    const char32_t fallback = fallbackFor(codepoint);
    info = fallback != 0 ? glyph(fallback) : glyph(0);
    info.codepoint = codepoint;
    info.replaced = true;
    return glyphs_.emplace(codepoint, info).first->second;
  }
  info.advance = static_cast<float>(font_->advanceWidth(info.glyphIndex)) * scale_;
  const GlyphBitmap bitmap = font_->rasterize(info.glyphIndex, scale_);
  if (bitmap.width > 0) {
    info.rect = store(bitmap.width, bitmap.height, bitmap.coverage.data());
    info.left = bitmap.left;
    info.top = bitmap.top;
    if (const int r = options_.outlinePx; r > 0) {
      const auto grown = dilateCoverage(bitmap.coverage, bitmap.width, bitmap.height, r);
      // The dilated bitmap is r larger on each side, so its offset moves back by r: with r = 2, a
      // 10 x 12 glyph at left 1 becomes 14 x 16 at left -1.
      info.outlineRect = store(bitmap.width + 2 * r, bitmap.height + 2 * r, grown.data());
      info.outlineLeft = bitmap.left - r;
      info.outlineTop = bitmap.top - r;
    }
  }
  return glyphs_.emplace(codepoint, info).first->second;
}

// Divides by the current size: y = 32 is 0.5 in a 64 px high image and 0.25 once it has doubled to
// 128.
Rect GlyphAtlas::uv(const AtlasRect& r) const {
  const auto w = static_cast<float>(image_.width());
  const auto h = static_cast<float>(image_.height());
  return {static_cast<float>(r.x) / w, static_cast<float>(r.y) / h, static_cast<float>(r.w) / w,
          static_cast<float>(r.h) / h};
}

}  // namespace qv::raster
