#pragma once
// Car_Rotation: turns the vehicle on the garage's stand about its own vertical axis at
// kDegreesPerSecond, whatever the frame rate. It follows game time, so it stands still while the
// game is paused.

#include "platform/scene/component.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class Car_Rotation : public qv::scene::Component {
 public:
  static constexpr float kDegreesPerSecond = 20.0f;

  void onFrame() override;

  static void registerType(qv::scene::TypeRegistry& registry);
};

}  // namespace quorvale
