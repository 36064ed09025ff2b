#pragma once
// Pointer routing: a press goes to the target under it and stays with that target (capture)
// until the pointer is lifted, whatever it slides over. Each pointer id is routed on its own,
// so two fingers can hold two widgets. A capture ends without a lift (cancel) when the target
// is hidden, disabled, destroyed or put behind a modal dialog, or when the app stops
// reporting the pointer.

#include <span>
#include <vector>

#include "platform/scene/ref.h"
#include "platform/ui/pointer.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/ui_layout.h"

namespace qv::ui {

// Where the router reads the layout. Widgets run game code when told about a pointer, which
// may change the tree, so the router says so and the source rebuilds before the next read.
class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  virtual const UiLayout& layout() = 0;
  virtual void invalidate() = 0;
};

class PointerRouter {
 public:
  void route(std::span<const PointerState> pointers, LayoutSource& source);
  // Cancels every capture (the app lost focus, a scene is being swapped).
  void cancelAll();
  [[nodiscard]] bool capturing(PointerId id) const;
  // The target holding `id`, if any and still alive.
  [[nodiscard]] PointerTarget* captureOf(PointerId id) const;

 private:
  struct Capture {
    PointerId id = 0;
    scene::Ref<PointerTarget> target;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
    bool seen = false;
  };

  void press(const PointerState& pointer, LayoutSource& source);
  void follow(const PointerState& pointer, LayoutSource& source);
  void cancel(PointerId id);
  Capture* find(PointerId id);
  [[nodiscard]] const Capture* find(PointerId id) const;

  std::vector<Capture> captures_;
};

}  // namespace qv::ui
