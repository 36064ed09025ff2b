/*
 * Turns a text layout into tinted quads and paints them into an image on the CPU. textDrawList
 * fixes the order in which the quads cover each other, and drawText blends them one after another
 * through drawQuad, so later quads end up on top. The texture coordinates must belong to the
 * atlas' current version, which drawText checks first.
 */
#include "platform/raster/text_effects.h"

#include <algorithm>
#include <cmath>

namespace qv::raster {
namespace {

Rect offset(Rect r, Point by) {
  return {r.x + by.x, r.y + by.y, r.w, r.h};
}

void drawQuad(Image& target, const AlphaImage& atlas, const TintedQuad& q) {
  // An empty quad would lead to a division by zero below.
  if (q.dst.empty()) return;
  const float x0 = std::max(0.0f, std::floor(q.dst.x));
  const float y0 = std::max(0.0f, std::floor(q.dst.y));
  const float x1 = std::min(static_cast<float>(target.width()), std::ceil(q.dst.right()));
  const float y1 = std::min(static_cast<float>(target.height()), std::ceil(q.dst.bottom()));
  const auto aw = static_cast<float>(atlas.width());
  const auto ah = static_cast<float>(atlas.height());
  for (float py = y0; py < y1; py += 1.0f) {
    for (float px = x0; px < x1; px += 1.0f) {
      // Map the target pixel centre into the atlas rectangle.
      const float u = (px + 0.5f - q.dst.x) / q.dst.w;
      const float v = (py + 0.5f - q.dst.y) / q.dst.h;
      // Rounding outwards can take in pixels whose centres lie outside the quad. For dst.x = 1.6
      // and width 2, pixel 1 has its centre at 1.5 and u = -0.05, so it is skipped.
      if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f) continue;
      const float coverage = atlas.sample((q.uv.x + u * q.uv.w) * aw, (q.uv.y + v * q.uv.h) * ah);
      if (coverage > 0.0f) {
        target.blendPixel(static_cast<int>(px), static_cast<int>(py), q.colour, coverage);
      }
    }
  }
}

}  // namespace

std::vector<TintedQuad> textDrawList(const TextLayout& layout, const TextStyle& style,
                                     Point origin) {
  std::vector<TintedQuad> list;
  // A glyph without an outline copy has width 0 here; its shadow then uses the plain shape.
  const auto hasOutline = [&](const GlyphQuad& g) { return style.outline && g.outlineDst.w > 0; };
  if (style.shadow) {
    const Point at = origin + style.shadowOffset;
    for (const GlyphQuad& g : layout.quads) {
      if (hasOutline(g)) {
        list.push_back({offset(g.outlineDst, at), g.outlineUv, style.shadowColour});
      } else {
        list.push_back({offset(g.dst, at), g.uv, style.shadowColour});
      }
    }
  }
  if (style.outline) {
    for (const GlyphQuad& g : layout.quads) {
      if (hasOutline(g))
        list.push_back({offset(g.outlineDst, origin), g.outlineUv, style.outlineColour});
    }
  }
  // Fills come after every outline, so a glyph's outline can't cover its neighbour's fill.
  for (const GlyphQuad& g : layout.quads) {
    list.push_back({offset(g.dst, origin), g.uv, style.colour});
  }
  return list;
}

void drawText(Image& target, const GlyphAtlas& atlas, const TextLayout& layout,
              const TextStyle& style, Point origin) {
  // Works on a copy, so refreshing stale coordinates leaves the caller's layout unchanged.
  TextLayout current = layout;
  if (current.atlasVersion != atlas.version()) refreshUvs(current, atlas);
  for (const TintedQuad& q : textDrawList(current, style, origin)) {
    drawQuad(target, atlas.image(), q);
  }
}

}  // namespace qv::raster
