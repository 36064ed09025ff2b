/*
 * Paints the layers of a sprite in order, the first at the bottom, onto a canvas of premultiplied
 * floats. For each layer a Frame fixes the pixel scale and border width, ShapeVisitor turns the
 * shape into a coverage mask with bounds and a border method, and FillSampler supplies a colour
 * for each covered pixel. The border band is then derived from the same coverage and painted over
 * the fill. The border width has to be settled before the shape is visited, because the inset
 * outlines are built from it. Conversion to 8-bit straight alpha waits until the layers are done,
 * so rounding errors don't add up.
 */
#include "platform/raster/sprite_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "platform/raster/coverage_mask.h"
#include "platform/raster/icons.h"
#include "platform/raster/inner_rim.h"
#include "platform/raster/raster_error.h"
#include "platform/raster/stroke.h"
#include "platform/raster/system_font.h"

namespace qv::raster {
namespace {

// Accuracy of the round joins of border strokes, in pixels.
constexpr float kBorderTolerance = 0.1f;
// Used when borderCoverage flattens an outline for stroking; the fill masks don't depend on it.
constexpr float kFlattenTolerance = 0.05f;

// How a shape's border (the band of its fill within the border width of its edge) is found.
enum class BorderMethod {
  inset,   // the shape shrunk by the width, exactly known for rects, circles and rings
  stroke,  // a stroke along the outline clipped to the fill (polygons, paths)
  erode,   // the fill mask eroded by a disc (icons and glyphs, made of overlapping parts)
};

// Everything the painter needs to know about one layer's shape, in pixels.
struct ShapeCoverage {
  CoverageMask fill;
  // The area a gradient is stretched over: the path's control bounds, or the requested box for
  // icons.
  Rect bounds;
  BorderMethod borderMethod = BorderMethod::stroke;
  // Left empty for the erode method, which works from the mask alone.
  Path outline;  // the inset shape or the outline to stroke, by method
};

struct Frame {
  int width;
  int height;
  // Maps the unit square to the whole sprite, shifted by the layer's offset.
  Affine unitToPixels;
  float minSide;
  float borderPx;  // 0 without a border

  // Maps two opposite corners and sorts them, so the size is not negative even if the unit box has
  // a negative one. In a 64x32 sprite without offset, {0.25, 0.25, 0.5, 0.5} becomes {16, 8, 32,
  // 16}.
  [[nodiscard]] Rect box(const Rect& unit) const {
    const Point a = unitToPixels.apply({unit.x, unit.y});
    const Point b = unitToPixels.apply({unit.right(), unit.bottom()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
};

// Polygons and paths keep the default stroke method set in ShapeCoverage; the other callers
// replace it. The mask and bounds must be taken before the path is moved into the outline.
ShapeCoverage fromPath(const Frame& f, Path pixels, FillRule rule) {
  ShapeCoverage s;
  s.fill = rasterizePath(pixels, f.width, f.height, rule);
  s.bounds = pixels.controlBounds();
  s.outline = std::move(pixels);
  return s;
}

ShapeCoverage withInset(ShapeCoverage s, Path inset) {
  s.borderMethod = BorderMethod::inset;
  s.outline = std::move(inset);
  return s;
}

// The size stops at zero instead of going negative: a 10 px side shrunk by 3 leaves 4, and by 6
// leaves 0.
Rect shrink(const Rect& r, float by) {
  return {r.x + by, r.y + by, std::max(r.w - 2 * by, 0.0f), std::max(r.h - 2 * by, 0.0f)};
}

// Scales the glyph uniformly to fit the box and centres what is left over. With box {0, 0, 20, 20}
// and glyph bounds {1, 0, 5, 10} the scale is min(4, 2) = 2 and x is 5 - 2 = 3, so the glyph spans
// 5 to 15 across.
Path glyphPath(const GlyphShape& g, const Rect& box) {
  const auto font = systemFont(g.fontFamily, g.bold);
  int glyph = font->glyphIndex(g.codepoint);
  // Index 0 is the font's missing glyph. The replacement character is tried instead, and if the
  // font lacks that too, the missing glyph itself is drawn.
  if (glyph == 0) glyph = font->glyphIndex(0xFFFD);
  const Path outline = font->outline(glyph);
  const Rect b = outline.controlBounds();
  // A blank character such as a space has no extent; leaving here avoids dividing by zero below.
  if (b.empty()) return {};
  const float scale = std::min(box.w / b.w, box.h / b.h);
  const float x = box.x + (box.w - b.w * scale) * 0.5f - b.x * scale;
  const float y = box.y + (box.h - b.h * scale) * 0.5f - b.y * scale;
  return outline.transformed({scale, 0, 0, scale, x, y});
}

struct ShapeVisitor {
  const Frame& f;

  ShapeCoverage operator()(const RoundedRectShape& s) const {
    const Rect r = f.box(s.box);
    // The corner radius is resolved against the box's shorter side, whereas circles and rings use
    // the sprite's.
    const float radius = s.radius.pixels(std::min(r.w, r.h));
    Path p;
    p.addRoundedRect(r, radius);
    Path inset;
    // The inner edge of a rounded corner's band is the same arc, smaller by the width.
    inset.addRoundedRect(shrink(r, f.borderPx), radius - f.borderPx);
    return withInset(fromPath(f, std::move(p), FillRule::nonZero), std::move(inset));
  }
  ShapeCoverage operator()(const CircleShape& s) const {
    const Point c = f.unitToPixels.apply(s.centre);
    const float r = s.radius.pixels(f.minSide);
    Path p;
    p.addCircle(c, r);
    Path inset;
    // With a border as wide as the radius or wider, the inset stays empty, nothing is subtracted
    // and the whole disc becomes border.
    if (r > f.borderPx) inset.addCircle(c, r - f.borderPx);
    return withInset(fromPath(f, std::move(p), FillRule::nonZero), std::move(inset));
  }
  ShapeCoverage operator()(const EllipseShape& s) const {
    const Rect r = f.box(s.box);
    const Point c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    Path p;
    p.addEllipse(c, r.w * 0.5f, r.h * 0.5f);
    // Not the exact offset curve of an ellipse, but within a fraction of a pixel for UI borders.
    const Rect in = shrink(r, f.borderPx);
    Path inset;
    if (!in.empty()) inset.addEllipse(c, in.w * 0.5f, in.h * 0.5f);
    return withInset(fromPath(f, std::move(p), FillRule::nonZero), std::move(inset));
  }
  ShapeCoverage operator()(const RingShape& s) const {
    const Point c = f.unitToPixels.apply(s.centre);
    const float outer = s.radius.pixels(f.minSide);
    const float inner = std::max(outer - s.thickness.pixels(f.minSide), 0.0f);
    Path p;
    p.addCircle(c, outer);
    // The hole is wound the other way, so it cancels the outer circle under the non-zero rule. A
    // thickness reaching the centre leaves a plain disc.
    if (inner > 0.0f) p.addReversedEllipse(c, inner, inner);
    Path inset;
    // Both edges of a ring carry a border, so the inset shrinks from outside and grows from
    // inside. Radius 20, thickness 5 and border 1 give a ring from 15 to 20 and an inset from 16
    // to 19. Once the two borders meet, the inset stays empty and the whole ring is border.
    const float insetOuter = outer - f.borderPx;
    const float insetInner = inner > 0.0f ? inner + f.borderPx : 0.0f;
    if (insetOuter > insetInner) {
      inset.addCircle(c, insetOuter);
      if (insetInner > 0.0f) inset.addReversedEllipse(c, insetInner, insetInner);
    }
    return withInset(fromPath(f, std::move(p), FillRule::nonZero), std::move(inset));
  }
  ShapeCoverage operator()(const PolygonShape& s) const {
    std::vector<Point> pts;
    pts.reserve(s.points.size());
    // Points go to pixels before any stroking, so the border keeps an even width in a sprite that
    // isn't square.
    for (const Point& p : s.points) pts.push_back(f.unitToPixels.apply(p));
    Path p;
    p.addPolygon(pts);
    return fromPath(f, std::move(p), FillRule::nonZero);
  }
  ShapeCoverage operator()(const PathShape& s) const {
    return fromPath(f, s.path.transformed(f.unitToPixels), s.fillRule);
  }
  ShapeCoverage operator()(const IconShape& s) const {
    ShapeCoverage c;
    const Rect box = f.box(s.box);
    c.fill = rasterizeIcon(s.name, box, f.width, f.height);
    c.bounds = box;
    c.borderMethod = BorderMethod::erode;
    return c;
  }
  ShapeCoverage operator()(const GlyphShape& s) const {
    ShapeCoverage c = fromPath(f, glyphPath(s, f.box(s.box)), FillRule::nonZero);
    // The border comes from the mask, so the outline kept by fromPath is dropped.
    c.outline = Path();
    c.borderMethod = BorderMethod::erode;
    return c;
  }
};

// Returns the part of the fill that lies within `widthPx` of its edge, by the method the shape
// chose.
CoverageMask borderCoverage(const ShapeCoverage& s, float widthPx, int w, int h) {
  if (s.borderMethod == BorderMethod::erode) return innerRim(s.fill, widthPx);
  if (s.borderMethod == BorderMethod::inset) {
    CoverageMask band = s.fill;
    band.subtract(rasterizePath(s.outline, w, h, FillRule::nonZero));
    return band;
  }
  Path band;
  // A stroke twice as wide, clipped to the fill, leaves exactly `widthPx` inside the edge.
  for (const auto& contour : s.outline.flatten(kFlattenTolerance)) {
    band.append(strokePolyline(contour, 2.0f * widthPx, true, kBorderTolerance));
  }
  CoverageMask m = rasterizePath(band, w, h, FillRule::nonZero);
  // Cuts off the outer half: a 3 px border is stroked 6 px wide and the 3 px outside the shape
  // vanish here.
  m.intersect(s.fill);
  return m;
}

// Gives the colour of a fill at a pixel position. It keeps a reference to the fill, and for radial
// gradients a pointer into it, so the fill must outlive the sampler.
class FillSampler {
 public:
  FillSampler(const Fill& fill, const Rect& bounds) : fill_(fill), bounds_(bounds) {
    if (const auto* g = std::get_if<LinearGradient>(&fill_)) {
      const float a = g->angleDegrees * std::numbers::pi_v<float> / 180.0f;
      dir_ = {std::cos(a), std::sin(a)};
      // The gradient spans the projections of the bounds' corners on its direction.
      const Point corners[] = {{bounds.x, bounds.y},
                               {bounds.right(), bounds.y},
                               {bounds.x, bounds.bottom()},
                               {bounds.right(), bounds.bottom()}};
      // For bounds 100 px wide starting at x = 0 and an angle of 0, the span is 0 to 100, so x =
      // 25 takes a quarter of the way from `from_` to `to_`.
      lo_ = hi_ = dot(corners[0]);
      for (const Point& c : corners) {
        lo_ = std::min(lo_, dot(c));
        hi_ = std::max(hi_, dot(c));
      }
      // The ends are premultiplied before mixing, so a fade to a fully transparent colour doesn't
      // bring in that colour's hidden red, green and blue.
      from_ = premultiply(g->from);
      to_ = premultiply(g->to);
      kind_ = Kind::linear;
    } else if (const auto* r = std::get_if<RadialGradient>(&fill_)) {
      from_ = premultiply(r->inner);
      to_ = premultiply(r->outer);
      radial_ = r;
      kind_ = Kind::radial;
    } else {
      from_ = premultiply(std::get<SolidFill>(fill_).colour);
    }
  }

  // Called for every pixel: the kind of fill was settled once, in the constructor.
  [[nodiscard]] PremulColour at(float x, float y) const {
    if (kind_ == Kind::solid) return from_;
    if (kind_ == Kind::linear) {
      const float span = hi_ - lo_;
      return mix(from_, to_, span > 0.0f ? (dot({x, y}) - lo_) / span : 0.0f);
    }
    const RadialGradient& r = *radial_;
    // Distances are measured in fractions of the bounds, so the gradient is elliptical on a box
    // that isn't square. With bounds {0, 0, 80, 40}, centre (0.5, 0.5) and radius 0.5, the point
    // (60, 20) lies 0.25 away and gets an even mix.
    const float u = bounds_.w > 0.0f ? (x - bounds_.x) / bounds_.w : 0.0f;
    const float v = bounds_.h > 0.0f ? (y - bounds_.y) / bounds_.h : 0.0f;
    const float d = length(Point{u, v} - r.centre);
    // A zero radius gives the outer colour everywhere.
    return mix(from_, to_, r.radius > 0.0f ? d / r.radius : 1.0f);
  }

 private:
  [[nodiscard]] float dot(Point p) const { return p.x * dir_.x + p.y * dir_.y; }

  enum class Kind { solid, linear, radial };
  const Fill& fill_;
  Kind kind_ = Kind::solid;
  const RadialGradient* radial_ = nullptr;
  Rect bounds_;
  Point dir_{1, 0};
  float lo_ = 0, hi_ = 0;
  PremulColour from_, to_;
};

// Accumulates the layers as premultiplied floats. The height isn't stored, so finish() must be
// given the one the constructor got.
class Canvas {
 public:
  Canvas(int w, int h) : width_(w), pixels_(static_cast<std::size_t>(w) * h) {}

  // `mask` has the canvas' size.
  void paint(const CoverageMask& mask, float opacity, auto&& colourAt) {
    const std::vector<float>& coverage = mask.values();
    for (int y = 0; y < mask.height(); ++y) {
      for (int x = 0; x < mask.width(); ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
        const float m = coverage[i] * opacity;
        if (m <= 0.0f) continue;
        // Colours are sampled at pixel centres, hence the half pixel.
        const PremulColour c = colourAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        PremulColour& d = pixels_[i];
        const float keep = 1.0f - c.a * m;
        // Source-over blending, with coverage and opacity scaling the colour and its alpha alike.
        // Opaque white at m = 0.5 over opaque black gives 0.5 in each colour channel and an alpha
        // of 0.5 + 0.5 = 1.
        d = {c.r * m + d.r * keep, c.g * m + d.g * keep, c.b * m + d.b * keep,
             c.a * m + d.a * keep};
      }
    }
  }

  Image finish(int h) const {
    Image out(width_, h);
    std::uint8_t* dst = out.data();
    for (const PremulColour& p : pixels_) {
      // Most sprite pixels are either untouched or opaque; both skip the division.
      if (p.a >= 1.0f) {
        *dst++ = toByte(p.r);
        *dst++ = toByte(p.g);
        *dst++ = toByte(p.b);
        *dst++ = 255;
      } else if (p.a > 0.0f) {
        const Rgba c = unpremultiply(p);
        *dst++ = c.r;
        *dst++ = c.g;
        *dst++ = c.b;
        *dst++ = c.a;
      } else {
        // Untouched pixels keep the bytes the Image was created with, but the pointer must still
        // move on by one pixel.
        dst += 4;
      }
    }
    return out;
  }

 private:
  static std::uint8_t toByte(float v) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): clamped, so never negative
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  }

  int width_;
  std::vector<PremulColour> pixels_;
};

}  // namespace

Image rasterizeSprite(const SpriteDesc& desc, int widthPx, int heightPx) {
  if (widthPx < 1 || heightPx < 1 || widthPx > kMaxSpriteSide || heightPx > kMaxSpriteSide) {
    throw RasterError(
        fmt::format("sprite size {}x{} is outside 1..{}", widthPx, heightPx, kMaxSpriteSide));
  }
  Canvas canvas(widthPx, heightPx);
  const auto w = static_cast<float>(widthPx);
  const auto h = static_cast<float>(heightPx);
  for (const SpriteLayer& layer : desc.layers) {
    // A NaN or infinite opacity counts as 0. Such layers are skipped before their shape is
    // visited, so no icon or font is looked up for them.
    const float opacity =
        std::isfinite(layer.opacity) ? std::clamp(layer.opacity, 0.0f, 1.0f) : 0.0f;
    if (opacity <= 0.0f) continue;
    const float minSide = std::min(w, h);
    float borderPx = layer.border ? layer.border->width.pixels(minSide) : 0.0f;
    // The clamp keeps the width within 0 and the shorter side, and a non-finite width means no
    // border.
    borderPx = std::isfinite(borderPx) ? std::clamp(borderPx, 0.0f, minSide) : 0.0f;
    // Offsets are fractions of the sprite: 0.1 in a 64 px wide sprite moves the layer 6.4 px to
    // the right.
    const Frame frame{
        widthPx, heightPx, {w, 0, 0, h, layer.offset.x * w, layer.offset.y * h}, minSide, borderPx};
    const ShapeCoverage shape = std::visit(ShapeVisitor{frame}, layer.shape);
    const FillSampler fill(layer.fill, shape.bounds);
    canvas.paint(shape.fill, opacity, [&](float x, float y) { return fill.at(x, y); });
    if (borderPx > 0.0f) {
      // A positive `borderPx` implies that the layer has a border, so the dereference is valid.
      // The band is blended over the fill, which shows through a translucent border colour.
      const PremulColour c = premultiply(layer.border->colour);
      canvas.paint(borderCoverage(shape, borderPx, widthPx, heightPx), opacity,
                   [c](float, float) { return c; });
    }
  }
  return canvas.finish(heightPx);
}

}  // namespace qv::raster
