/*
 * Turns colour text into channel values and operation arguments into readable text. Both
 * directions are plain functions without shared state; the registry uses the text forms in its
 * error messages.
 */
#include "platform/scene/value_types.h"

#include <fmt/format.h>

namespace qv {

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> parseHexColor(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  // Alpha starts at 1, so the short form without an alpha pair gives an opaque colour.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Each step reads the two digits after position i. Seven characters give i = 0, 2, 4 and nine
  // add i = 6, so i + 2 stays inside the text. For "#ff8000" the pairs are 255, 128 and 0, giving
  // about 1.0, 0.502 and 0.0.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int hi = hexDigit(text[i + 1]);
    const int lo = hexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

namespace scene {

std::string_view argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::none:
      return "no argument";
    case ArgKind::integer:
      return "an int";
    case ArgKind::number:
      return "a float";
    case ArgKind::boolean:
      return "a bool";
    case ArgKind::text:
      return "a string";
  }
  return "?";
}

std::string valueToString(const Value& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(float v) const { return fmt::format("{}", v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace scene
}  // namespace qv
