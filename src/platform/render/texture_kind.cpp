/*
 * Maps texture kinds to their text names and back through one table, so both directions agree.
 */
#include "platform/render/texture_kind.h"

#include <utility>

namespace qv::render {
namespace {

constexpr std::array<std::pair<TextureKind, std::string_view>, 9> kNames = {{
    {TextureKind::none, "none"},
    {TextureKind::asphalt, "asphalt"},
    {TextureKind::roadLine, "road_line"},
    {TextureKind::grass, "grass"},
    {TextureKind::brick, "brick"},
    {TextureKind::glass, "glass"},
    {TextureKind::concrete, "concrete"},
    {TextureKind::checker, "checker"},
    {TextureKind::water, "water"},
}};

}  // namespace

std::string_view textureKindName(TextureKind kind) {
  for (const auto& [k, name] : kNames) {
    if (k == kind) return name;
  }
  // Reached by a value with no row in kNames; since no row is called "unknown", that text does not
  // read back as a kind.
  return "unknown";
}

std::optional<TextureKind> textureKindFromName(std::string_view name) {
  for (const auto& [k, n] : kNames) {
    if (n == name) return k;
  }
  return std::nullopt;
}

}  // namespace qv::render
