#pragma once
// The layout pass: every shown node under an enabled canvas, in drawing order (canvases by
// sort order, then each canvas's tree in pre-order, so later nodes are on top), with its rect
// and the transform that carries it to window pixels. Hit tests, pointer routing and the draw
// list all read this one flat list. It holds raw node pointers: rebuild it after anything
// that may change the tree.

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/scene/node.h"
#include "platform/ui/affine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/rect.h"

namespace qv::scene {
class World;
}

namespace qv::ui {

struct CanvasLayout {
  scene::Node* node = nullptr;
  const Canvas* canvas = nullptr;
  float scale = 1.0f;  // window pixels per canvas unit
  Rect rect;           // canvas units
};

struct LayoutEntry {
  scene::Node* node = nullptr;
  std::uint32_t canvas = 0;      // index into UiLayout::canvases
  std::int32_t parent = -1;      // entry index of the parent; -1 for a canvas node
  std::uint32_t subtreeEnd = 0;  // entries [own index, subtreeEnd) are this node and below
  Rect rect;                     // layout rect, canvas units
  glm::vec2 pivot{0.0f};         // canvas units: scale and rotation turn about it
  Affine2 toWindow;              // canvas units -> window pixels, node scale and animations in
  // What animations here and above scale the node by (1, 1 at rest): a part of toWindow.
  glm::vec2 animationScale{1.0f, 1.0f};
  std::optional<Rect> clip;         // window pixels, from masks above
  PointerTarget* target = nullptr;  // the first enabled pointer target on the node
  std::uint32_t firstGraphic = 0;   // the node's enabled graphics, in UiLayout::graphics
  std::uint32_t graphicCount = 0;
  bool hittable = false;  // has a target or an enabled graphic that takes pointers
  bool modal = false;     // has an enabled modal blocker
};

struct UiLayout {
  glm::vec2 windowSize{0.0f};
  std::vector<CanvasLayout> canvases;
  std::vector<LayoutEntry> entries;
  std::vector<const Graphic*> graphics;   // every entry's graphics, in drawing order
  std::optional<std::uint32_t> topModal;  // the last drawn modal blocker's entry

  [[nodiscard]] const LayoutEntry* find(const scene::Node& node) const;
  [[nodiscard]] std::uint32_t indexOf(const LayoutEntry& entry) const {
    return static_cast<std::uint32_t>(&entry - entries.data());
  }
};

// Rebuilds `out` for the world's current tree, reusing its storage.
void computeLayout(const scene::World& world, glm::vec2 windowPixels, UiLayout& out);

// Whether a window point falls on the entry as drawn (its rect through its transform) and
// inside its clip.
bool entryContains(const LayoutEntry& entry, glm::vec2 windowPoint);
// A window point in the entry's rect fractions: (0,0) top-left, (1,1) bottom-right.
glm::vec2 entryFractions(const LayoutEntry& entry, glm::vec2 windowPoint);

// The layout rect of one node (node scale and animations left out), shown or not, computed
// from its canvas down; nullopt when no enabled canvas is above it.
struct NodeRects {
  Rect canvasUnits;
  Rect pixels;
  float scale = 1.0f;  // pixels per canvas unit
};
std::optional<NodeRects> layoutRects(const scene::Node& node, glm::vec2 windowPixels);

}  // namespace qv::ui
