#include "gameplay/picture_caption.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "gameplay/level_stars.h"
#include "platform/raster/coverage_mask.h"
#include "platform/raster/glyph_atlas.h"
#include "platform/raster/image.h"
#include "platform/raster/system_font.h"
#include "platform/raster/text_layout.h"

namespace quorvale {

namespace raster = qv::raster;

namespace {

constexpr float kBandShare = 0.16f;     // of the picture's height
constexpr float kTextShare = 0.34f;     // of the band's height
constexpr float kMarginShare = 0.035f;  // of the picture's width, left and right
constexpr raster::Rgba kBand{8, 16, 32, 190};

void paintText(raster::Image& picture, const std::string& text, const raster::Rect& box,
               raster::HAlign align, int pixelSize) {
  raster::GlyphAtlas atlas(raster::systemFont(raster::kUiFontFamily, true), pixelSize);
  raster::TextLayoutOptions options;
  options.boxWidth = box.w;
  options.boxHeight = box.h;
  options.hAlign = align;
  options.vAlign = raster::VAlign::middle;
  options.bestFit = true;
  const raster::TextLayout layout = raster::layoutText(text, atlas, options);
  const raster::AlphaImage& coverage = atlas.image();
  for (const raster::GlyphQuad& q : layout.quads) {
    const int x0 = static_cast<int>(std::lround(box.x + q.dst.x));
    const int y0 = static_cast<int>(std::lround(box.y + q.dst.y));
    const int w = std::max(1, static_cast<int>(std::lround(q.dst.w)));
    const int h = std::max(1, static_cast<int>(std::lround(q.dst.h)));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int ax = q.atlasRect.x + x * q.atlasRect.w / w;
        const int ay = q.atlasRect.y + y * q.atlasRect.h / h;
        const float c = static_cast<float>(coverage.at(ax, ay)) / 255.0f;
        picture.blendPixel(x0 + x, y0 + y, kCaptionText, c);
      }
    }
  }
}

// A five-pointed star, point up, filling a square of `size` with its top-left at (x, y).
void paintStar(raster::Image& picture, int x, int y, int size, raster::Rgba colour) {
  std::vector<raster::Point> outline;
  const float outer = static_cast<float>(size) * 0.5f;
  const float inner = outer * 0.45f;
  for (int i = 0; i < 10; ++i) {
    const float angle = -std::numbers::pi_v<float> / 2.0f +
                        static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
    const float r = i % 2 == 0 ? outer : inner;
    outline.push_back({outer + r * std::cos(angle), outer + r * std::sin(angle)});
  }
  const raster::CoverageMask mask =
      raster::rasterizePolylines({outline}, size, size, raster::FillRule::nonZero);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) picture.blendPixel(x + px, y + py, colour, mask.at(px, py));
  }
}

}  // namespace

int captionBandHeight(int pictureHeight) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(pictureHeight) * kBandShare)));
}

void drawCaption(raster::Image& picture, const PictureCaption& caption) {
  if (picture.empty()) return;
  const int band = captionBandHeight(picture.height());
  const int top = picture.height() - band;
  for (int y = top; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) picture.blendPixel(x, y, kBand, 1.0f);
  }
  const auto width = static_cast<float>(picture.width());
  const float margin = width * kMarginShare;
  const int pixelSize = std::max(8, static_cast<int>(static_cast<float>(band) * kTextShare));
  const raster::Rect left{margin, static_cast<float>(top), width * 0.34f, static_cast<float>(band)};
  const raster::Rect right{width * 0.66f - margin, static_cast<float>(top), width * 0.34f,
                           static_cast<float>(band)};
  paintText(picture, caption.level, left, raster::HAlign::left, pixelSize);
  paintText(picture, caption.time, right, raster::HAlign::right, pixelSize);
  const int star = std::max(3, static_cast<int>(static_cast<float>(band) * 0.5f));
  const int gap = star / 5;
  const int rowWidth = star * kMaxStars + gap * (kMaxStars - 1);
  const int y = top + (band - star) / 2;
  for (std::int32_t i = 0; i < kMaxStars; ++i) {
    const int x = (picture.width() - rowWidth) / 2 + i * (star + gap);
    paintStar(picture, x, y, star, i < caption.stars ? kStarLit : kStarDim);
  }
}

}  // namespace quorvale
