#pragma once
// MenuTurntable: turns its node about the vertical axis, for the car on show behind the menu.
// It follows game time, so it stands still while the game is paused.

#include "platform/scene/component.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class MenuTurntable : public qv::scene::Component {
 public:
  float degreesPerSecond = 20.0f;  // positive turns the node's +Z towards +X

  void onFrame() override;

  static void registerType(qv::scene::TypeRegistry& registry);
};

}  // namespace quorvale
