/*
 * Turns JSON into a SpriteDesc, checking every value on the way and stopping at the first error.
 * Text is parsed into a document first, then a SpriteReader walks it from the sprite to its layers
 * and on to shape, fill and border. Each reading method receives a value together with the JSON
 * pointer that leads to it, and extends that pointer with child() before going deeper. All
 * failures end in a SpriteJsonError that carries the source name and the pointer. Optional members
 * fall back to defaults, while required ones go through string() or requireMember().
 */
#include "platform/raster/sprite_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "platform/compat/from_chars.h"
#include "platform/raster/icons.h"
#include "platform/raster/path_data.h"
#include "platform/raster/utf8.h"

namespace qv::raster {
namespace {

using nlohmann::json;

// Both limits are inclusive: 256 layers are accepted, 257 are not.
constexpr std::size_t kMaxLayers = 256;
constexpr std::size_t kMaxPolygonPoints = 10000;
constexpr const char* kColourHint = "expected a colour \"#rrggbb[aa]\"";

// JSON Pointer uses "/" as separator and "~" as escape sign, so both are escaped inside a key:
// "a/b~c" becomes "a~1b~0c".
std::string escapeToken(std::string_view key) {
  std::string out;
  for (const char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

// Appends one step to a pointer. The document itself is "", so child("", "layers") gives
// "/layers", and child("/layers", 2) gives "/layers/2".
std::string child(const std::string& pointer, std::string_view key) {
  return pointer + "/" + escapeToken(key);
}
std::string child(const std::string& pointer, std::size_t index) {
  return pointer + "/" + std::to_string(index);
}

// Holds just the source name for error messages; the position in the document travels as the
// argument p or pointer, so the reading methods keep no state between calls.
class SpriteReader {
 public:
  explicit SpriteReader(std::string_view source) : source_(source) {}

  // An empty layers array is accepted and gives a sprite without layers. Layers keep their array
  // order, which is the drawing order.
  SpriteDesc sprite(const json& j) {
    requireObject(j, "", {"layers", "detail", "comment"});
    const auto it = j.find("layers");
    if (it == j.end()) fail("", "missing \"layers\"");
    if (!it->is_array()) fail("/layers", "expected an array of layers");
    if (it->size() > kMaxLayers) fail("/layers", fmt::format("more than {} layers", kMaxLayers));
    SpriteDesc desc;
    for (std::size_t i = 0; i < it->size(); ++i) {
      desc.layers.push_back(layer((*it)[i], child("/layers", i)));
    }
    desc.detail = numberOr(j, "", "detail", 1.0f, 0.125f, 1.0f);
    return desc;
  }

 private:
  // Being [[noreturn]], it lets callers use a pointer or iterator right after the check that
  // failed on it, and lets fill() end without a return.
  [[noreturn]] void fail(const std::string& pointer, const std::string& what) const {
    throw SpriteJsonError(source_, pointer, what);
  }

  // Must run before member() is used on a value from the file, because find() finds nothing in a
  // non-object and the error would then speak of a missing key instead of a wrong type.
  void requireObject(const json& j, const std::string& p,
                     std::initializer_list<std::string_view> allowed) const {
    if (!j.is_object()) fail(p, "expected an object");
    for (const auto& [key, value] : j.items()) {
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
        fail(child(p, key), "unknown key");
      }
    }
  }

  // The member `key` of `j`, or nullptr when absent.
  static const json* member(const json& j, std::string_view key) {
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  }

  float number(const json& j, const std::string& p) const {
    if (!j.is_number()) fail(p, "expected a number");
    const double v = j.get<double>();
    // Checked as a double before narrowing, so the cast to float cannot overflow. The limit of 1e6
    // applies to both signs and is inclusive.
    if (!std::isfinite(v) || std::abs(v) > 1e6) fail(p, "number out of range");
    return static_cast<float>(v);
  }

  // The fallback is returned without a range check; lo and hi bind only values present in the
  // file, both ends included. With 0.125 and 1, a detail of 0.125 passes and 0.1 fails.
  float numberOr(const json& obj, const std::string& p, std::string_view key, float fallback,
                 float lo, float hi) const {
    const json* m = member(obj, key);
    if (!m) return fallback;
    const float v = number(*m, child(p, key));
    if (v < lo || v > hi) fail(child(p, key), fmt::format("expected a number in {}..{}", lo, hi));
    return v;
  }

  Rgba colour(const json& j, const std::string& p) const {
    if (!j.is_string()) fail(p, kColourHint);
    const auto c = parseColour(j.get_ref<const std::string&>());
    if (!c) fail(p, kColourHint);
    return *c;
  }

  Point point(const json& j, const std::string& p) const {
    if (!j.is_array() || j.size() != 2) fail(p, "expected a point [x, y]");
    // Braced initializers are evaluated left to right, so when both coordinates are bad the error
    // names x.
    return {number(j[0], child(p, 0)), number(j[1], child(p, 1))};
  }

  Point pointOr(const json& obj, const std::string& p, std::string_view key, Point fallback) const {
    const json* m = member(obj, key);
    return m ? point(*m, child(p, key)) : fallback;
  }

  Rect boxOr(const json& obj, const std::string& p) const {
    const json* m = member(obj, "box");
    if (!m) return kUnitBox;
    const std::string bp = child(p, "box");
    if (!m->is_array() || m->size() != 4) fail(bp, "expected a box [x, y, width, height]");
    const Rect r{number((*m)[0], child(bp, 0)), number((*m)[1], child(bp, 1)),
                 number((*m)[2], child(bp, 2)), number((*m)[3], child(bp, 3))};
    // Zero width or height is allowed, and x and y may be negative or beyond the unit box; only
    // negative sizes are refused.
    if (r.w < 0 || r.h < 0) fail(bp, "box width and height must not be negative");
    return r;
  }

  // The JSON type picks the unit: the number 0.25 becomes a fraction, the string "2px" becomes 2
  // output pixels. A string without the suffix, such as "2", is an error rather than a fraction.
  Length length(const json& j, const std::string& p) const {
    constexpr const char* hint = "expected a length: a number or a string like \"2px\"";
    if (j.is_number()) {
      const float v = number(j, p);
      if (v < 0) fail(p, "a length must not be negative");
      return Length::fraction(v);
    }
    if (!j.is_string()) fail(p, hint);
    const std::string& s = j.get_ref<const std::string&>();
    // At least one character must precede "px". The size test comes first because s.size() - 2
    // would wrap around for shorter strings.
    if (s.size() < 3 || s.compare(s.size() - 2, 2, "px") != 0) fail(p, hint);
    // from_chars, unlike stof, ignores the C locale's decimal separator.
    float v = 0;
    const char* end = s.data() + s.size() - 2;
    const auto [stop, error] = qv::fromChars(s.data(), end, v);
    // Parsing has to stop exactly at the suffix: "2.5px" gives 2.5, while "2 px" stops at the
    // blank and is refused. The finite check is needed since from_chars also reads "inf" and
    // "nan".
    if (error != std::errc() || stop != end || !std::isfinite(v) || v < 0 || v > 1e6) {
      fail(p, hint);
    }
    return Length::px(v);
  }

  Length lengthOr(const json& obj, const std::string& p, std::string_view key,
                  Length fallback) const {
    const json* m = member(obj, key);
    return m ? length(*m, child(p, key)) : fallback;
  }

  std::string string(const json& obj, const std::string& p, std::string_view key) const {
    const json* m = member(obj, key);
    if (!m) fail(p, fmt::format("missing \"{}\"", key));
    if (!m->is_string()) fail(child(p, key), "expected a string");
    return m->get<std::string>();
  }

  // A plain string is shorthand for a solid fill. For an object, the type is read before the key
  // check because each gradient allows different keys.
  Fill fill(const json& j, const std::string& p) const {
    if (j.is_string()) return SolidFill{colour(j, p)};
    if (!j.is_object()) fail(p, "expected a colour \"#rrggbb[aa]\" or a gradient object");
    const json* type = member(j, "type");
    if (!type || !type->is_string()) {
      fail(child(p, "type"), "expected \"linear\" or \"radial\"");
    }
    if (*type == "linear") {
      requireObject(j, p, {"type", "from", "to", "angle"});
      LinearGradient g;
      g.from = colour(requireMember(j, p, "from"), child(p, "from"));
      g.to = colour(requireMember(j, p, "to"), child(p, "to"));
      g.angleDegrees = numberOr(j, p, "angle", 90.0f, -360.0f, 360.0f);
      return g;
    }
    if (*type == "radial") {
      requireObject(j, p, {"type", "inner", "outer", "centre", "radius"});
      RadialGradient g;
      g.inner = colour(requireMember(j, p, "inner"), child(p, "inner"));
      g.outer = colour(requireMember(j, p, "outer"), child(p, "outer"));
      g.centre = pointOr(j, p, "centre", g.centre);
      // The lower limit of 0.001 keeps the radius above zero, so code that divides by it never
      // meets a zero from a file.
      g.radius = numberOr(j, p, "radius", 0.5f, 1e-3f, 100.0f);
      return g;
    }
    fail(child(p, "type"), "expected \"linear\" or \"radial\"");
  }

  const json& requireMember(const json& obj, const std::string& p, std::string_view key) const {
    const json* m = member(obj, key);
    if (!m) fail(p, fmt::format("missing \"{}\"", key));
    return *m;
  }

  // Expects a kind that shapeKeys() knows, which layer() checks first. The last return therefore
  // stands for "glyph", and a kind added to that table without a branch here would be read as a
  // glyph.
  Shape shape(const json& j, const std::string& p, const std::string& kind) const {
    if (kind == "rounded_rect") {
      return RoundedRectShape{boxOr(j, p), lengthOr(j, p, "radius", Length{})};
    }
    if (kind == "circle") {
      // A default-constructed shape supplies the fallbacks, so the defaults live in one place, the
      // struct itself.
      const CircleShape d;
      return CircleShape{pointOr(j, p, "centre", d.centre), lengthOr(j, p, "radius", d.radius)};
    }
    if (kind == "ellipse") return EllipseShape{boxOr(j, p)};
    if (kind == "ring") {
      const RingShape d;
      return RingShape{pointOr(j, p, "centre", d.centre), lengthOr(j, p, "radius", d.radius),
                       lengthOr(j, p, "thickness", d.thickness)};
    }
    if (kind == "polygon") return polygon(j, p);
    if (kind == "path") return pathShape(j, p);
    if (kind == "icon") {
      const std::string name = string(j, p, "name");
      // Names are checked while loading, so an unknown icon is reported with its place in the
      // file.
      if (!hasIcon(name)) fail(child(p, "name"), fmt::format("unknown icon \"{}\"", name));
      return IconShape{name, boxOr(j, p)};
    }
    return glyph(j, p);
  }

  PolygonShape polygon(const json& j, const std::string& p) const {
    const json& pts = requireMember(j, p, "points");
    const std::string pp = child(p, "points");
    // The count is checked before any point is read, so an oversized array fails without being
    // copied.
    if (!pts.is_array() || pts.size() < 3 || pts.size() > kMaxPolygonPoints) {
      fail(pp, fmt::format("expected 3 to {} points", kMaxPolygonPoints));
    }
    PolygonShape s;
    for (std::size_t i = 0; i < pts.size(); ++i) s.points.push_back(point(pts[i], child(pp, i)));
    return s;
  }

  PathShape pathShape(const json& j, const std::string& p) const {
    PathShape s;
    const std::string d = string(j, p, "d");
    try {
      s.path = parsePathData(d);
    } catch (const RasterError& e) {
      // The path parser knows only its position within the string; rethrowing adds the source name
      // and the pointer to "d", and keeps the parser's message.
      fail(child(p, "d"), e.what());
    }
    // Without this key the rule stays nonZero, the default of PathShape.
    if (const json* rule = member(j, "fill_rule")) {
      if (*rule == "nonzero") {
        s.fillRule = FillRule::nonZero;
      } else if (*rule == "evenodd") {
        s.fillRule = FillRule::evenOdd;
      } else {
        fail(child(p, "fill_rule"), "expected \"nonzero\" or \"evenodd\"");
      }
    }
    return s;
  }

  GlyphShape glyph(const json& j, const std::string& p) const {
    GlyphShape g;
    const std::string text = string(j, p, "char");
    const std::u32string decoded = decodeUtf8(text);
    // The count is in code points, not bytes: a two-byte "é" is one, but "e" followed by a
    // combining accent is two and is refused. An empty string fails as well.
    if (decoded.size() != 1) fail(child(p, "char"), "expected exactly one character");
    g.codepoint = decoded[0];
    if (const json* font = member(j, "font")) {
      if (!font->is_string() || font->get_ref<const std::string&>().empty()) {
        fail(child(p, "font"), "expected a font family name");
      }
      g.fontFamily = font->get<std::string>();
    }
    if (const json* bold = member(j, "bold")) {
      if (!bold->is_boolean()) fail(child(p, "bold"), "expected true or false");
      g.bold = bold->get<bool>();
    }
    g.box = boxOr(j, p);
    return g;
  }

  // The keys a layer of this shape may have besides the common ones; nullptr for no shape.
  static const std::vector<std::string_view>* shapeKeys(const std::string& kind) {
    // Built once on the first call and never changed, so the pointers returned into it stay valid
    // for later callers.
    static const std::map<std::string, std::vector<std::string_view>, std::less<>> keys = {
        {"rounded_rect", {"box", "radius"}},
        {"circle", {"centre", "radius"}},
        {"ellipse", {"box"}},
        {"ring", {"centre", "radius", "thickness"}},
        {"polygon", {"points"}},
        {"path", {"d", "fill_rule"}},
        {"icon", {"name", "box"}},
        {"glyph", {"char", "font", "bold", "box"}},
    };
    const auto it = keys.find(kind);
    return it == keys.end() ? nullptr : &it->second;
  }

  // The shape is read first because it decides which other keys are allowed. Keys are then checked
  // before any value is converted, so a misspelt key is reported ahead of a bad value.
  SpriteLayer layer(const json& j, const std::string& p) const {
    if (!j.is_object()) fail(p, "expected a layer object");
    const std::string kind = string(j, p, "shape");
    const std::vector<std::string_view>* ownKeys = shapeKeys(kind);
    if (!ownKeys) fail(child(p, "shape"), fmt::format("unknown shape \"{}\"", kind));
    const auto& own = *ownKeys;
    // Does the work of requireObject, whose fixed initializer list cannot take the shape's own
    // keys joined with the common ones.
    for (const auto& [key, value] : j.items()) {
      static const std::string_view common[] = {"shape",   "fill",   "border",
                                                "opacity", "offset", "comment"};
      const bool known = std::find(own.begin(), own.end(), key) != own.end() ||
                         std::find(std::begin(common), std::end(common), key) != std::end(common);
      if (!known) fail(child(p, key), fmt::format("unknown key for a {} layer", kind));
    }
    SpriteLayer l;
    l.shape = shape(j, p, kind);
    l.fill = fill(requireMember(j, p, "fill"), child(p, "fill"));
    if (const json* b = member(j, "border")) {
      const std::string bp = child(p, "border");
      // A border has no defaults here: once the object is present, both width and colour are
      // required, although the Border struct has default values.
      requireObject(*b, bp, {"width", "colour"});
      l.border = Border{length(requireMember(*b, bp, "width"), child(bp, "width")),
                        colour(requireMember(*b, bp, "colour"), child(bp, "colour"))};
    }
    l.opacity = numberOr(j, p, "opacity", 1.0f, 0.0f, 1.0f);
    l.offset = pointOr(j, p, "offset", {});
    return l;
  }

  // An owned copy, so the reader does not depend on the lifetime of the view it was given.
  std::string source_;
};

}  // namespace

// The base class is initialized before pointer_, so the message is formatted while pointer still
// holds its text; the move comes after. An empty pointer is shown as "(document)" in the message
// but stays "" in pointer().
SpriteJsonError::SpriteJsonError(const std::string& source, std::string pointer,
                                 const std::string& what)
    : RasterError(
          fmt::format("{}: {}: {}", source, pointer.empty() ? "(document)" : pointer, what)),
      pointer_(std::move(pointer)) {}

SpriteDesc spriteFromJson(const nlohmann::json& json, std::string_view sourceName) {
  return SpriteReader(sourceName).sprite(json);
}

SpriteDesc spriteFromJsonText(std::string_view text, std::string_view sourceName) {
  // The false argument turns exceptions off, so bad text yields a discarded value instead of
  // throwing.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    // Parse again with exceptions for the position and reason of the syntax error.
    try {
      doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
      throw SpriteJsonError(std::string(sourceName), "",
                            fmt::format("invalid JSON at byte {}", e.byte));
    } catch (const nlohmann::json::exception& e) {
      // e.g. a number too large for a double
      throw SpriteJsonError(std::string(sourceName), "", fmt::format("invalid JSON: {}", e.what()));
    }
  }
  return spriteFromJson(doc, sourceName);
}

}  // namespace qv::raster
