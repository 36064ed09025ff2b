#pragma once
// A UI sprite as data: layers drawn in order inside the unit box (0..1 on both axes, y down),
// which rasterizeSprite maps onto the requested pixel size. Scene files carry these as JSON
// (sprite_json.h); code may also build them directly.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/raster/colour.h"
#include "platform/raster/geometry.h"
#include "platform/raster/path.h"

namespace qv::raster {

// A length either relative to a reference size (documented where used) or in output pixels,
// for borders and corners that must stay the same thickness at every sprite size.
struct Length {
  enum class Unit : std::uint8_t { fraction, px };
  float value = 0;
  Unit unit = Unit::fraction;

  [[nodiscard]] float pixels(float reference) const {
    return unit == Unit::px ? value : value * reference;
  }
  static Length px(float v) { return {v, Unit::px}; }
  static Length fraction(float v) { return {v, Unit::fraction}; }
  friend bool operator==(const Length&, const Length&) = default;
};

inline constexpr Rect kUnitBox{0, 0, 1, 1};

// Corner radius as a fraction of the rectangle's smaller side (0.5 makes a pill).
struct RoundedRectShape {
  Rect box = kUnitBox;
  Length radius;
  friend bool operator==(const RoundedRectShape&, const RoundedRectShape&) = default;
};

// Radius as a fraction of the sprite's smaller side, so a circle stays round in any aspect.
struct CircleShape {
  Point centre{0.5f, 0.5f};
  Length radius = Length::fraction(0.5f);
  friend bool operator==(const CircleShape&, const CircleShape&) = default;
};

// The ellipse inscribed in a box.
struct EllipseShape {
  Rect box = kUnitBox;
  friend bool operator==(const EllipseShape&, const EllipseShape&) = default;
};

// Outer radius and thickness as fractions of the sprite's smaller side.
struct RingShape {
  Point centre{0.5f, 0.5f};
  Length radius = Length::fraction(0.5f);
  Length thickness = Length::fraction(0.1f);
  friend bool operator==(const RingShape&, const RingShape&) = default;
};

struct PolygonShape {
  std::vector<Point> points;
  friend bool operator==(const PolygonShape&, const PolygonShape&) = default;
};

// Free outline in unit-box coordinates (see path_data.h for its text form).
struct PathShape {
  Path path;
  FillRule fillRule = FillRule::nonZero;
  friend bool operator==(const PathShape&, const PathShape&) = default;
};

struct IconShape {
  std::string name;
  Rect box = kUnitBox;
  friend bool operator==(const IconShape&, const IconShape&) = default;
};

// One character of a system font, scaled to fit the box and centred in it.
struct GlyphShape {
  char32_t codepoint = U'?';
  std::string fontFamily = "DejaVu Sans";
  bool bold = false;
  Rect box = kUnitBox;
  friend bool operator==(const GlyphShape&, const GlyphShape&) = default;
};

using Shape = std::variant<RoundedRectShape, CircleShape, EllipseShape, RingShape, PolygonShape,
                           PathShape, IconShape, GlyphShape>;

struct SolidFill {
  Rgba colour{255, 255, 255, 255};
  friend bool operator==(const SolidFill&, const SolidFill&) = default;
};

// From `from` to `to` across the shape's bounds along `angleDegrees` (0 = left to right,
// 90 = top to bottom).
struct LinearGradient {
  Rgba from;
  Rgba to;
  float angleDegrees = 90;
  friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

// `inner` at `centre`, `outer` at `radius`; both relative to the shape's bounds (0..1 each way),
// so a radius of 0.5 reaches the middle of each side.
struct RadialGradient {
  Rgba inner;
  Rgba outer;
  Point centre{0.5f, 0.5f};
  float radius = 0.5f;
  friend bool operator==(const RadialGradient&, const RadialGradient&) = default;
};

using Fill = std::variant<SolidFill, LinearGradient, RadialGradient>;

// Drawn inside the shape's edge; width as a fraction of the sprite's smaller side or in px.
struct Border {
  Length width = Length::px(1);
  Rgba colour{0, 0, 0, 255};
  friend bool operator==(const Border&, const Border&) = default;
};

struct SpriteLayer {
  Shape shape;
  Fill fill;
  std::optional<Border> border;
  float opacity = 1.0f;
  Point offset;  // unit-box units; handy for drop shadows made of a darker copy
  friend bool operator==(const SpriteLayer&, const SpriteLayer&) = default;
};

struct SpriteDesc {
  std::vector<SpriteLayer> layers;
  // The share of the shown size (on each axis) its picture is made at, then stretched: soft
  // pictures (shades, gradients with no edge inside) look the same made smaller, at a
  // fraction of the memory. 1 for anything with edges.
  float detail = 1.0f;
  friend bool operator==(const SpriteDesc&, const SpriteDesc&) = default;
};

inline SpriteLayer makeLayer(Shape shape, Fill fill, std::optional<Border> border = std::nullopt) {
  SpriteLayer layer;
  layer.shape = std::move(shape);
  layer.fill = fill;
  layer.border = border;
  return layer;
}

// A sprite of one layer, e.g. a plain icon.
inline SpriteDesc singleLayerSprite(Shape shape, Fill fill = SolidFill{}) {
  SpriteDesc desc;
  desc.layers.push_back(makeLayer(std::move(shape), fill));
  return desc;
}

}  // namespace qv::raster
