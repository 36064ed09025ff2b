/*
 * Ties layout, pointer routing and draw list building to one world and window size. An update
 * stores the size and routes pointers over a layout that is rebuilt on demand; building the draw
 * list lays out again into the same layout_, so animation steps taken in between show. The const
 * queries compute from the current tree and leave layout_ as it was.
 */
#include "platform/ui/ui_system.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace qv::ui {

// Hands the router layout_, rebuilt only when stale: the first layout() call computes it, later
// ones reuse it until invalidate(). The reference stays the same across rebuilds, but entries read
// through it earlier do not survive one.
class UiSystem::Source final : public LayoutSource {
 public:
  explicit Source(UiSystem& ui) : ui_(ui) {}
  const UiLayout& layout() override {
    if (stale_) {
      ui_.relayout();
      stale_ = false;
    }
    return ui_.layout_;
  }
  void invalidate() override { stale_ = true; }

 private:
  UiSystem& ui_;
  bool stale_ = true;
};

UiSystem::UiSystem(scene::World& world) : world_(world) {}

void UiSystem::setWindowSize(glm::vec2 pixels) {
  // NaN compares false with zero, so only the finite check stops it.
  if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y) || pixels.x <= 0.0f ||
      pixels.y <= 0.0f) {
    if (!refusing_) {
      log::warningf("ui: window size {}x{} refused; keeping {}x{}", pixels.x, pixels.y, window_.x,
                    window_.y);
    }
    // Sizes 0x0, 0x0, 800x600, 0x0 warn twice: a good size re-arms the warning.
    refusing_ = true;
    return;
  }
  refusing_ = false;
  window_ = pixels;
}

void UiSystem::relayout() {
  computeLayout(world_, window_, layout_);
}

UiLayout UiSystem::freshLayout() const {
  UiLayout layout;
  computeLayout(world_, window_, layout);
  return layout;
}

void UiSystem::update(glm::vec2 windowPixels, std::span<const PointerState> pointers) {
  setWindowSize(windowPixels);
  Source source(*this);
  router_.route(pointers, source);
  // Leave lastLayout() describing the tree after the widgets' code ran.
  source.layout();
}

const DrawList& UiSystem::buildDrawList() {
  relayout();
  ui::buildDrawList(layout_, spriteSizes_, drawList_);
  return drawList_;
}

std::optional<Rect> UiSystem::screenRect(const scene::Node& node) const {
  const auto rects = layoutRects(node, window_);
  return rects ? std::optional<Rect>(rects->pixels) : std::nullopt;
}

std::optional<Rect> UiSystem::canvasRect(const scene::Node& node) const {
  const auto rects = layoutRects(node, window_);
  return rects ? std::optional<Rect>(rects->canvasUnits) : std::nullopt;
}

HitResult UiSystem::hitTest(glm::vec2 windowPoint) const {
  return ui::hitTest(freshLayout(), windowPoint);
}

scene::Node* UiSystem::topmostAt(glm::vec2 windowPoint) const {
  return hitTest(windowPoint).node;
}

PointerTarget* UiSystem::targetAt(glm::vec2 windowPoint) const {
  const UiLayout layout = freshLayout();
  const HitResult hit = ui::hitTest(layout, windowPoint);
  if (!hit.entry) return nullptr;
  const auto receiver = receiverOf(layout, *hit.entry);
  return receiver ? layout.entries[*receiver].target : nullptr;
}

bool UiSystem::reachable(const scene::Node& node) const {
  const UiLayout layout = freshLayout();
  const LayoutEntry* entry = layout.find(node);
  if (!entry || !entry->target) return false;
  // The centre as drawn, so a pulsing or moved button is aimed at where it is.
  const glm::vec2 centre = entry->toWindow.apply(entry->rect.center());
  const HitResult hit = ui::hitTest(layout, centre);
  if (!hit.entry) return false;
  const auto receiver = receiverOf(layout, *hit.entry);
  // Compares the receiver, not the node hit, so a hit on another node still counts when its
  // receiver is this one.
  return receiver && layout.entries[*receiver].node == &node;
}

}  // namespace qv::ui
