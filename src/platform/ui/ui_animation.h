#pragma once
// UiAnimation: a looping flourish on a UI node, drawn on top of the layout without moving it
// (hit tests follow what is drawn, the layout of siblings does not change).
//   pulse  scale 1 + amplitude * sin(2 pi speed t)        amplitude: a fraction of the size
//   bob    vertical offset amplitude * sin(2 pi speed t)  amplitude: canvas units, + is down
//   spin   rotation of speed turns per second, clockwise  amplitude: unused
// It runs only while the component is enabled on a shown node and starts over at rest each
// time it is enabled. Time is unscaled by default, so the pause menu still moves while the
// game's time scale is 0; `useUnscaledTime = false` ties it to game time.

#include <glm/vec2.hpp>

#include "platform/scene/type_registry.h"
#include "platform/ui/ui_element.h"

namespace qv::ui {

enum class AnimationKind { pulse, bob, spin };

// What the animations of a node add to its drawing, about its pivot.
struct VisualOffset {
  glm::vec2 scale{1.0f, 1.0f};
  glm::vec2 offset{0.0f, 0.0f};  // canvas units
  float rotation = 0.0f;         // radians, clockwise
  // Both applied: scales multiply, offsets and rotations add.
  void combine(const VisualOffset& other);
};

class UiAnimation : public UiElement {
 public:
  [[nodiscard]] UiKind uiKind() const override { return UiKind::animation; }

  AnimationKind kind = AnimationKind::pulse;
  float speed = 1.0f;
  float amplitude = 0.1f;
  bool useUnscaledTime = true;

  // Seconds animated since it was last enabled.
  [[nodiscard]] double elapsed() const { return elapsed_; }
  // Moves the animation on by `seconds` (the frame step does this with the world's time).
  void advance(double seconds);
  // The current contribution; at rest while not enabled on a shown node.
  [[nodiscard]] VisualOffset current() const;

  static void registerType(scene::TypeRegistry& registry);

  void onEnabled() override { elapsed_ = 0.0; }
  void onFrame() override;

 private:
  double elapsed_ = 0.0;
};

}  // namespace qv::ui

namespace qv::scene {
template <>
struct EnumNames<ui::AnimationKind> {
  static constexpr std::array values{std::pair{"pulse", ui::AnimationKind::pulse},
                                     std::pair{"bob", ui::AnimationKind::bob},
                                     std::pair{"spin", ui::AnimationKind::spin}};
};
}  // namespace qv::scene
