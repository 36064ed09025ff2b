#pragma once
// Sprite descriptions in scene files.
//
//   sprite:  {"layers": [layer, ...], "comment": "..."}
//   layer:   {"shape": kind, ...keys of the kind..., "fill": fill,
//             "border": {"width": length, "colour": colour}, "opacity": 0..1,
//             "offset": [dx, dy], "comment": "..."}
//   kinds:   "rounded_rect"  "box": [x, y, w, h], "radius": length
//            "circle"        "centre": [x, y], "radius": length
//            "ellipse"       "box"
//            "ring"          "centre", "radius", "thickness"
//            "polygon"       "points": [[x, y], ...]
//            "path"          "d": "M 0 0 L 1 0 ...", "fill_rule": "nonzero" | "evenodd"
//            "icon"          "name": built-in icon, "box"
//            "glyph"         "char": "A", "font": "DejaVu Sans", "bold": false, "box"
//   colour:  "#rrggbb" or "#rrggbbaa"
//   fill:    a colour, {"type": "linear", "from", "to", "angle"} or
//            {"type": "radial", "inner", "outer", "centre", "radius"}
//   length:  a number (a fraction, see sprite_desc.h) or a string like "2px"
//
// Only "shape" and "fill" are required, and a polygon's "points", a path's "d", an icon's
// "name" and a glyph's "char".
// Unknown keys are errors, so typos do not pass silently, and every error names the JSON
// pointer of the offending value.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/raster/raster_error.h"
#include "platform/raster/sprite_desc.h"

namespace qv::raster {

class SpriteJsonError : public RasterError {
 public:
  SpriteJsonError(const std::string& source, std::string pointer, const std::string& what);
  // JSON pointer of the offending value ("" for the whole document).
  [[nodiscard]] const std::string& pointer() const { return pointer_; }

 private:
  std::string pointer_;
};

SpriteDesc spriteFromJson(const nlohmann::json& json, std::string_view sourceName);
// Parses the text first; a syntax error is reported at pointer "" with its byte offset.
SpriteDesc spriteFromJsonText(std::string_view text, std::string_view sourceName);
// Canonical form: reading it back gives an equal description.
nlohmann::json spriteToJson(const SpriteDesc& desc);

}  // namespace qv::raster
