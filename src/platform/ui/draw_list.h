#pragma once
// The draw list: what the UI wants on screen this frame, back to front, in window pixels.
// The renderer's bridge turns it into GPU quads; nothing here knows about GL or fonts.
//
// RectItem  an Image. `triangles` (a range of DrawList::vertices, three per triangle) is the
//           exact shape to draw: the fill already cut, node scale, animations and rotation
//           already applied, uv 0..1 over the image's rect (v down). `rect`, `rotation` and
//           `pivot` describe the same shape as an upright rect turned about a point, for
//           bridges that want quads; they differ from the triangles only for a fill and for
//           a turned parent holding an unevenly scaled child.
// TextItem  a Label's run: the rasterizer lays the text out inside `rect` (turned about
//           `pivot` by `rotation`) at `fontPixelSize`, with the given style.
// Both carry the node they come from (valid until the tree changes) and an optional clip rect
// in window pixels (scissor). Hidden nodes, disabled graphics, fully transparent colours,
// empty fills and empty texts produce no item.

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/value_types.h"
#include "platform/ui/fill_geometry.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_layout.h"

namespace qv::ui {

struct RectItem {
  const scene::Node* node = nullptr;
  Rect rect;              // window pixels, before rotation
  float rotation = 0.0f;  // radians, clockwise, about `pivot`
  glm::vec2 pivot{0.0f};  // window pixels
  Color color;            // authored colour times any tint
  std::string sprite;     // empty: a plain rectangle
  // The share of `rect` a running animation (a pulse) adds: the sprite's picture is made at
  // the size at rest and stretched, so a pulse does not make a picture per frame's size.
  glm::vec2 animationScale{1.0f, 1.0f};
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
  std::optional<Rect> clip;
};

struct TextItem {
  const scene::Node* node = nullptr;
  std::string text;  // UTF-8
  Rect rect;
  float rotation = 0.0f;
  glm::vec2 pivot{0.0f};
  float fontPixelSize = 0.0f;  // font size times the canvas scale (and node scale, pulse)
  bool bold = false;
  Color color;
  TextAlign alignment = TextAlign::center;
  bool wrap = true;
  Color outlineColor;
  float outlinePixelWidth = 0.0f;  // 0: no outline
  Color shadowColor;               // alpha 0: no shadow
  glm::vec2 shadowPixelOffset{0.0f};
  std::optional<Rect> clip;
};

using DrawItem = std::variant<RectItem, TextItem>;

struct DrawList {
  glm::vec2 windowSize{0.0f};
  std::vector<DrawItem> items;
  std::vector<UiVertex> vertices;

  [[nodiscard]] std::span<const UiVertex> triangles(const RectItem& item) const {
    return std::span<const UiVertex>(vertices).subspan(item.firstVertex, item.vertexCount);
  }
  void clear() {
    items.clear();
    vertices.clear();
  }
};

// A sprite's size in pixels by name, for images that keep their aspect; nullopt if unknown.
using SpriteSizeLookup = std::function<std::optional<glm::vec2>(std::string_view)>;

// Fills `out` (cleared first) from a layout.
void buildDrawList(const UiLayout& layout, const SpriteSizeLookup& spriteSizes, DrawList& out);

}  // namespace qv::ui
