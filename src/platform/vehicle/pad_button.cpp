/*
 * Merges the pointers on a pad control with its bound keys into one eased amount. Pointer events
 * only edit the set of pressing pointers and the tint; onFrame() then reads the keys, takes the
 * stronger source as its target and eases the input toward it.
 */
#include "platform/vehicle/pad_button.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/input/pad_keys.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/vehicle/vehicle_fields.h"
#include "platform/vehicle/vehicle_settings.h"

namespace qv::vehicle {
namespace {

const input::PadBinding* bindingOf(PadControl control) {
  const input::PadKeys& keys = input::PadKeys::standard();
  switch (control) {
    case PadControl::gas:
      return &keys.gas;
    case PadControl::brake:
      return &keys.brake;
    case PadControl::left:
      return &keys.left;
    case PadControl::right:
      return &keys.right;
    case PadControl::handbrake:
      return &keys.handbrake;
    case PadControl::boost:
      return &keys.boost;
    case PadControl::none:
      break;
  }
  // Reached for PadControl::none; boundAmount() reads null as no key input.
  return nullptr;
}

}  // namespace

float PadButton::boundAmount() const {
  const input::PadBinding* binding = bindingOf(control);
  if (!binding) return 0.0f;
  const scene::World& w = world();
  // Bound keys count only with the mobile controller type. Pointers are not checked here and press
  // the button with the other types too.
  if (VehicleSettings::controllerTypeIn(w) != ControllerType::mobile) return 0.0f;
  const input::Input* device = w.service<input::Input>();
  return device ? input::padAmount(device->state(), *binding) : 0.0f;
}

void PadButton::onFrame() {
  keyAmount_ = boundAmount();
  // A pointer is a full press, while a bound control may give part of one. Taking the larger keeps
  // the two from adding up beyond 1.
  const float target = std::max(pointers_.empty() ? 0.0f : 1.0f, keyAmount_);
  input_ = easeToward(input_, target, world().time().unscaledDeltaTime(), easing);
  tint();
}

void PadButton::onDisabled() {
  // A hidden pedal lets go at once: a car must not keep the gas of a vanished button.
  pointers_.clear();
  // held() looks at the key amount as well as the pointers, so both must be emptied. The input
  // drops straight to 0, without the fall easing.
  keyAmount_ = 0.0f;
  input_ = 0.0f;
  if (ui::Image* image =
          targetImage.isSet() ? targetImage.getIfAlive() : node().getComponent<ui::Image>()) {
    image->setTint(Color::white());
  }
}

bool PadButton::onPointerDown(const ui::PointerEvent& event) {
  // Kept by id, so with two fingers on the button it stays held until the second one lifts.
  pointers_.insert(event.id);
  tint();
  return true;
}

void PadButton::onPointerUp(const ui::PointerEvent& event) {
  pointers_.erase(event.id);
  tint();
}

void PadButton::onPointerCancel(ui::PointerId id) {
  pointers_.erase(id);
  tint();
}

// A named image that no longer exists leaves nothing to tint; the node's own image is used only
// when none was named.
void PadButton::tint() {
  ui::Image* image =
      targetImage.isSet() ? targetImage.getIfAlive() : node().getComponent<ui::Image>();
  if (image) image->setTint(held() ? pressedColor : normalColor);
}

void PadButton::registerType(scene::TypeRegistry& registry) {
  registry.add<PadButton>("PadButton")
      .field("control", &PadButton::control)
      .field("easing", &PadButton::easing)
      .field("normalColor", &PadButton::normalColor)
      .field("pressedColor", &PadButton::pressedColor)
      .field("targetImage", &PadButton::targetImage);
}

}  // namespace qv::vehicle
