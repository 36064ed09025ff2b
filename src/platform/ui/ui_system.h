#pragma once
// UiSystem: the app's handle on the UI. It owns no nodes; it reads the world's canvases.
// The app makes one, registers it as a world service and, each frame:
//   ui.update(windowPixels, pointers);   // layout, then pointer routing (clicks run here)
//   world.frame(seconds);                // animations move on
//   const DrawList& list = ui.buildDrawList();  // handed to the renderer's bridge
// Queries (screenRect, topmostAt, ...) read the tree as it is when they are asked.

#include <glm/vec2.hpp>

#include <optional>
#include <span>

#include "platform/scene/node.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/pointer.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_layout.h"

namespace qv::scene {
class World;
}

namespace qv::ui {

class UiSystem {
 public:
  explicit UiSystem(scene::World& world);
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Window size in pixels; until told, 1920x1080. A size that is not positive and finite is
  // refused with a warning and the last good one kept.
  void setWindowSize(glm::vec2 pixels);
  [[nodiscard]] glm::vec2 windowSize() const { return window_; }

  // One frame of input: the window size and every pointer the app knows of this frame
  // (a captured pointer missing from the list, or given a position that is not finite, is
  // cancelled).
  void update(glm::vec2 windowPixels, std::span<const PointerState> pointers);
  // Drops every press in progress, without clicks.
  void cancelPointers() { router_.cancelAll(); }
  [[nodiscard]] bool capturing(PointerId id) const { return router_.capturing(id); }

  // The frame's drawing, back to front. The reference stays valid until the next call.
  const DrawList& buildDrawList();
  void setSpriteSizeLookup(SpriteSizeLookup lookup) { spriteSizes_ = std::move(lookup); }

  // The node's layout rect in window pixels (node scale and animations left out); nullopt
  // when it is not under an enabled canvas.
  [[nodiscard]] std::optional<Rect> screenRect(const scene::Node& node) const;
  // The same in canvas units.
  [[nodiscard]] std::optional<Rect> canvasRect(const scene::Node& node) const;
  // What a press at a window point would land on.
  [[nodiscard]] HitResult hitTest(glm::vec2 windowPoint) const;
  // The topmost node taking hits at the point; null over nothing or behind a modal dialog.
  [[nodiscard]] scene::Node* topmostAt(glm::vec2 windowPoint) const;
  // The pointer target a press at the point would go to.
  [[nodiscard]] PointerTarget* targetAt(glm::vec2 windowPoint) const;
  // Whether a tap at the centre of the node's rect would reach the node's own pointer
  // target (shown, not covered, not behind a modal dialog).
  [[nodiscard]] bool reachable(const scene::Node& node) const;

  // The layout as of the last update or draw list (tests, debugging overlays).
  [[nodiscard]] const UiLayout& lastLayout() const { return layout_; }

 private:
  class Source;
  void relayout();
  [[nodiscard]] UiLayout freshLayout() const;

  scene::World& world_;
  glm::vec2 window_{1920.0f, 1080.0f};
  bool refusing_ = false;  // a minimised window reports 0x0 every frame: warn once
  SpriteSizeLookup spriteSizes_;
  PointerRouter router_;
  UiLayout layout_;
  DrawList drawList_;
};

}  // namespace qv::ui
