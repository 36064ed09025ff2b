#pragma once
// Small value types that scene files set on components.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace qv {

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
};

// "#rrggbb" or "#rrggbbaa"; nullopt for anything else.
std::optional<Color> parseHexColor(std::string_view text);

// A sprite by its name in the sprite library.
struct SpriteRef {
  std::string name;
  [[nodiscard]] bool empty() const { return name.empty(); }
  friend bool operator==(const SpriteRef&, const SpriteRef&) = default;
};

// A sound clip by its name ("click", "menu_music").
struct ClipRef {
  std::string name;
  [[nodiscard]] bool empty() const { return name.empty(); }
  friend bool operator==(const ClipRef&, const ClipRef&) = default;
};

namespace scene {

// The argument of an operation called from a scene binding or a script.
using Value = std::variant<std::monostate, std::int32_t, float, bool, std::string>;
enum class ArgKind { none, integer, number, boolean, text };

std::string_view argKindName(ArgKind kind);
std::string valueToString(const Value& value);

// Names the asset catalogs that scene files may refer to; the loader checks names against it.
class AssetCatalog {
 public:
  virtual ~AssetCatalog() = default;
  [[nodiscard]] virtual bool hasSprite(std::string_view name) const = 0;
  [[nodiscard]] virtual bool hasClip(std::string_view name) const = 0;
};

}  // namespace scene
}  // namespace qv
