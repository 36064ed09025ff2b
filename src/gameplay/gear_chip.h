#pragma once
// GearChip: the pad's gear sign shows which way the player's car drives: `reverseText` ("R")
// once the brake pedal has taken it into reverse, `forwardText` ("D") otherwise. The car keeps
// its gear while it coasts, so the chip stays "R" until the gas pedal drives it forward again.
//   {"type": "GearChip", "caption": "Caption"}

#include <string>

#include "gameplay/gameplay_access.h"
#include "gameplay/player_car.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class TypeRegistry;
}
namespace qv::ui {
class Label;
}

namespace quorvale {

class GearChip : public qv::scene::Component {
 public:
  qv::scene::Ref<qv::ui::Label> caption;
  std::string forwardText = "D";
  std::string reverseText = "R";

  static void registerType(qv::scene::TypeRegistry& registry);
  void onFrame() override;

 private:
  PlayerCar car_;
  SetupWarnings warnings_;
};

}  // namespace quorvale
