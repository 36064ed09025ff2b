#pragma once
// Pointers as the UI sees them: what the app reports each frame, and what a widget is told.
// Positions are window pixels, y down.

#include <glm/vec2.hpp>

#include <cstdint>

namespace qv::ui {

using PointerId = std::int32_t;

// One finger (or the mouse) this frame. A quick tap may go down and up in the same frame.
struct PointerState {
  PointerId id = 0;
  glm::vec2 position{0.0f};
  bool down = false;  // touched this frame
  bool held = false;  // touching now
  bool up = false;    // lifted this frame
};

// What a widget receives.
struct PointerEvent {
  PointerId id = 0;
  glm::vec2 position{0.0f};       // window pixels
  glm::vec2 pressPosition{0.0f};  // where this press started, window pixels
  glm::vec2 delta{0.0f};          // movement since the last event of this press
  // The position in the widget's own rect, (0,0) top-left to (1,1) bottom-right, undoing
  // node scale and animations; outside the rect it goes beyond 0..1.
  glm::vec2 normalized{0.0f};
  bool inside = false;  // within the widget's rect (and its clip) now
};

}  // namespace qv::ui
