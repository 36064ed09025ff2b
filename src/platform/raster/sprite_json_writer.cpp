// The canonical JSON form of sprite descriptions (the inverse of the reader).

#include <fmt/format.h>

#include "platform/raster/path_data.h"
#include "platform/raster/sprite_json.h"
#include "platform/raster/utf8.h"

namespace qv::raster {
namespace {

using nlohmann::json;

json toJson(Point p) {
  return json::array({p.x, p.y});
}
json toJson(const Rect& r) {
  return json::array({r.x, r.y, r.w, r.h});
}
// A pixel length becomes a string with its unit, so 3 px gives "3px". Lengths in the other unit
// stay bare numbers, so the JSON type alone tells a reader which unit is meant.
json toJson(Length l) {
  if (l.unit == Length::Unit::px) return fmt::format("{}px", l.value);
  return l.value;
}

// Adds the keys of one shape to the layer object it refers to, which the caller must keep alive
// during the visit. A new shape type needs an overload here, or the std::visit in spriteToJson
// stops compiling.
struct ShapeWriter {
  json& out;
  void operator()(const RoundedRectShape& s) const {
    out["shape"] = "rounded_rect";
    out["box"] = toJson(s.box);
    out["radius"] = toJson(s.radius);
  }
  void operator()(const CircleShape& s) const {
    out["shape"] = "circle";
    out["centre"] = toJson(s.centre);
    out["radius"] = toJson(s.radius);
  }
  void operator()(const EllipseShape& s) const {
    out["shape"] = "ellipse";
    out["box"] = toJson(s.box);
  }
  void operator()(const RingShape& s) const {
    out["shape"] = "ring";
    out["centre"] = toJson(s.centre);
    out["radius"] = toJson(s.radius);
    out["thickness"] = toJson(s.thickness);
  }
  void operator()(const PolygonShape& s) const {
    out["shape"] = "polygon";
    json pts = json::array();
    for (const Point& p : s.points) pts.push_back(toJson(p));
    out["points"] = std::move(pts);
  }
  void operator()(const PathShape& s) const {
    out["shape"] = "path";
    out["d"] = formatPathData(s.path);
    // Every rule other than evenOdd is written as "nonzero".
    out["fill_rule"] = s.fillRule == FillRule::evenOdd ? "evenodd" : "nonzero";
  }
  void operator()(const IconShape& s) const {
    out["shape"] = "icon";
    out["name"] = s.name;
    out["box"] = toJson(s.box);
  }
  void operator()(const GlyphShape& s) const {
    out["shape"] = "glyph";
    out["char"] = encodeUtf8(s.codepoint);
    out["font"] = s.fontFamily;
    out["bold"] = s.bold;
    out["box"] = toJson(s.box);
  }
};

// A solid fill is the bare formatted colour, while gradients become objects whose "type" tells
// them apart.
json fillToJson(const Fill& fill) {
  if (const auto* s = std::get_if<SolidFill>(&fill)) return formatColour(s->colour);
  if (const auto* g = std::get_if<LinearGradient>(&fill)) {
    return {{"type", "linear"},
            {"from", formatColour(g->from)},
            {"to", formatColour(g->to)},
            {"angle", g->angleDegrees}};
  }
  // Reached when the fill is neither solid nor linear. A fourth kind of fill would make std::get
  // throw std::bad_variant_access here.
  const auto& r = std::get<RadialGradient>(fill);
  return {{"type", "radial"},
          {"inner", formatColour(r.inner)},
          {"outer", formatColour(r.outer)},
          {"centre", toJson(r.centre)},
          {"radius", r.radius}};
}

}  // namespace

nlohmann::json spriteToJson(const SpriteDesc& desc) {
  nlohmann::json layers = nlohmann::json::array();
  for (const SpriteLayer& l : desc.layers) {
    nlohmann::json out = nlohmann::json::object();
    std::visit(ShapeWriter{out}, l.shape);
    out["fill"] = fillToJson(l.fill);
    if (l.border) {
      out["border"] = {{"width", toJson(l.border->width)},
                       {"colour", formatColour(l.border->colour)}};
    }
    // Values equal to their defaults are left out to keep the output minimal. The comparison is
    // exact, so an opacity of 0.999 is written and 1 is not.
    if (l.opacity != 1.0f) out["opacity"] = l.opacity;
    if (l.offset != Point{}) out["offset"] = toJson(l.offset);
    // Moving is fine here because the ShapeWriter that referred to this object is already gone.
    layers.push_back(std::move(out));
  }
  nlohmann::json out = {{"layers", std::move(layers)}};
  // Detail belongs to the whole sprite, so it sits beside "layers" and is omitted at 1.
  if (desc.detail != 1.0f) out["detail"] = desc.detail;
  return out;
}

}  // namespace qv::raster
