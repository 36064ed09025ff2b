/*
 * Turns pointer drags, keys and gamepad steering into one wheel angle in degrees, kept within the
 * limit on both sides and shown through a WheelSpin. One pointer at a time may hold the wheel, and
 * while it does onFrame() leaves the angle alone. Otherwise the angle moves toward what the keys
 * and stick ask for, or back to the centre. value() scales it to -1..1 for the reader.
 */
#include "platform/vehicle/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/input/input.h"
#include "platform/input/pad_keys.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/drive_logic.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/vehicle/wheel_spin.h"

namespace qv::vehicle {
namespace {

// Closer to the centre than this (window pixels) the pointer's angle is too jumpy to follow.
constexpr float kDeadRadius = 4.0f;

// Gives the shorter way round, within -180..180: a drag from 179 to -179 degrees differs by -358,
// which becomes a turn of +2.
float wrapDegrees(float a) {
  return std::remainder(a, 360.0f);
}

}  // namespace

float SteeringWheel::limit() const {
  // value() divides by this, so it must be finite and above zero whatever the field holds.
  return std::isfinite(maxAngle) && maxAngle > 0.0f ? maxAngle : 450.0f;
}

float SteeringWheel::value() const {
  return std::clamp(angle_ / limit(), -1.0f, 1.0f);
}

void SteeringWheel::onCreated() {
  // If a named rim is gone nothing is shown, but the angle and value() still work.
  scene::Node* target = rim.isSet() ? rim.getIfAlive() : &node();
  if (!target) return;
  WheelSpin* spin = target->getComponent<WheelSpin>();
  spin_ = scene::Ref<WheelSpin>(spin ? spin : &target->addComponent<WheelSpin>());
  show();
}

void SteeringWheel::onDisabled() {
  // Frees the wheel for the next pointer. The angle is kept and eases on from there when frames
  // run again.
  holder_.reset();
}

std::optional<float> SteeringWheel::pointerAngle(glm::vec2 windowPoint) const {
  const ui::UiSystem* ui = world().service<ui::UiSystem>();
  const auto rect = ui ? ui->screenRect(node()) : std::nullopt;
  if (!rect) return std::nullopt;
  const glm::vec2 d = windowPoint - rect->center();
  // No angle is also the answer close to the centre, where a move of one pixel could swing it
  // widely; a drag through there leaves the wheel as it is.
  if (!std::isfinite(d.x) || !std::isfinite(d.y) || glm::length(d) < kDeadRadius) {
    return std::nullopt;
  }
  // Window y runs down, so this angle grows clockwise on screen.
  return glm::degrees(std::atan2(d.y, d.x));
}

bool SteeringWheel::onPointerDown(const ui::PointerEvent& event) {
  if (holder_) return false;  // one hand on the wheel at a time
  holder_ = event.id;
  // The press itself does not turn the wheel; it only sets the angle from which the first drag is
  // measured.
  lastPointerAngle_ = pointerAngle(event.position).value_or(lastPointerAngle_);
  return true;
}

void SteeringWheel::onPointerDrag(const ui::PointerEvent& event) {
  if (holder_ != event.id) return;
  const auto now = pointerAngle(event.position);
  if (!now) return;
  // Adding up small differences, instead of taking the pointer's angle itself, lets the wheel go
  // past a full turn, for example to 450 degrees.
  angle_ = std::clamp(angle_ + wrapDegrees(*now - lastPointerAngle_), -limit(), limit());
  // Updated even when the wheel is at its stop, so turning the pointer back moves the wheel at
  // once.
  lastPointerAngle_ = *now;
  show();
}

void SteeringWheel::onPointerUp(const ui::PointerEvent& event) {
  if (holder_ == event.id) holder_.reset();
}

void SteeringWheel::onPointerCancel(ui::PointerId id) {
  if (holder_ == id) holder_.reset();
}

float SteeringWheel::steerTarget() const {
  const scene::World& w = world();
  if (VehicleSettings::controllerTypeIn(w) != ControllerType::mobile) return 0.0f;
  const input::Input* device = w.service<input::Input>();
  if (!device) return 0.0f;
  const input::PadAmounts pad = input::padAmounts(device->state());
  // Left and right together cancel out; a key and the stick pushed the same way are capped at a
  // full turn.
  return std::clamp(pad.right - pad.left + pad.stickSteer, -1.0f, 1.0f);
}

void SteeringWheel::onFrame() {
  if (holder_) return;
  const float dt = world().time().unscaledDeltaTime();
  // With a limit of 450, a stick at half asks for 225 degrees.
  const float target = steerTarget() * limit();
  // A target of exactly 0 means nothing steers, or that left and right cancel, so the wheel
  // returns at its own speed.
  const float rate = target == 0.0f ? returnSpeed : turnSpeed;
  if (std::isfinite(rate) && rate > 0.0f) {
    angle_ = approach(angle_, target, rate * dt);
  } else {
    // A rate that is zero, negative or not finite jumps straight to the target.
    angle_ = target;
  }
  show();
}

void SteeringWheel::show() {
  if (WheelSpin* spin = spin_.getIfAlive()) spin->setAngle(glm::radians(angle_));
}

void SteeringWheel::registerType(scene::TypeRegistry& registry) {
  registry.add<SteeringWheel>("SteeringWheel")
      .field("maxAngle", &SteeringWheel::maxAngle)
      .field("returnSpeed", &SteeringWheel::returnSpeed)
      .field("turnSpeed", &SteeringWheel::turnSpeed)
      .field("rim", &SteeringWheel::rim);
}

}  // namespace qv::vehicle
