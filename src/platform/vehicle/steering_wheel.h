#pragma once
// SteeringWheel: the on-screen wheel of the driving pad. Dragged round its centre it turns by
// the angle the pointer sweeps (clockwise steers right), up to `maxAngle` degrees each way;
// value() is the angle over maxAngle, -1 (full left) .. 1 (full right). Let go, it springs
// back to straight at `returnSpeed`. With the mobile controller type the gamepad's stick and
// the left/right keys turn it too, at `turnSpeed`. The `rim` node (this node unless named) is
// drawn turned with the wheel.
//
//   {"type": "SteeringWheel", "maxAngle": 450, "returnSpeed": 720, "rim": "Rim"}

#include <optional>

#include <glm/vec2.hpp>

#include "platform/scene/ref.h"
#include "platform/ui/pointer_target.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene

namespace qv::vehicle {

class WheelSpin;

class SteeringWheel : public ui::PointerTarget {
 public:
  float maxAngle = 450.0f;     // degrees each way
  float returnSpeed = 720.0f;  // degrees per second back to straight
  float turnSpeed = 720.0f;    // degrees per second under keys and stick
  scene::Ref<scene::Node> rim;

  // -1 .. 1, positive to the right.
  [[nodiscard]] float value() const;
  // Degrees, clockwise on screen.
  [[nodiscard]] float angle() const { return angle_; }
  [[nodiscard]] bool dragged() const { return holder_.has_value(); }

  static void registerType(scene::TypeRegistry& registry);

  void onCreated() override;
  void onDisabled() override;
  void onFrame() override;
  bool onPointerDown(const ui::PointerEvent& event) override;
  void onPointerDrag(const ui::PointerEvent& event) override;
  void onPointerUp(const ui::PointerEvent& event) override;
  void onPointerCancel(ui::PointerId id) override;

 private:
  [[nodiscard]] std::optional<float> pointerAngle(glm::vec2 windowPoint) const;
  [[nodiscard]] float steerTarget() const;
  [[nodiscard]] float limit() const;
  void show();

  std::optional<ui::PointerId> holder_;
  float lastPointerAngle_ = 0.0f;  // degrees
  float angle_ = 0.0f;
  scene::Ref<WheelSpin> spin_;
};

}  // namespace qv::vehicle
