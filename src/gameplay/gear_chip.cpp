/*
 * Each frame this looks up the player's car and shows one of two texts for its gear. With no
 * vehicle, or a vehicle that has no car yet, the forward text shows.
 */
#include "gameplay/gear_chip.h"

#include "platform/scene/type_registry.h"
#include "platform/ui/label.h"
#include "platform/vehicle/vehicle_controller.h"

namespace quorvale {

void GearChip::onFrame() {
  auto* label = requireComponent(caption, "caption", *this, warnings_);
  if (label == nullptr) return;
  const auto* vehicle = car_.find(world());
  const auto* car = vehicle != nullptr ? vehicle->car() : nullptr;
  const bool reversing = car != nullptr && car->gear() == qv::vehicle::Gear::reverse;
  const std::string& text = reversing ? reverseText : forwardText;
  // Written only when the text differs, so a steady gear leaves the label alone.
  if (label->text() != text) label->setText(text);
}

void GearChip::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<GearChip>("GearChip")
      .field("caption", &GearChip::caption)
      .field("forwardText", &GearChip::forwardText)
      .field("reverseText", &GearChip::reverseText);
}

}  // namespace quorvale
