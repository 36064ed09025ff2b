#pragma once
// Draws a node turned by a given angle. The UI toolkit turns a node only through an
// animation's visual offset, so this is a spin animation whose phase is set, not run.

#include "platform/ui/ui_animation.h"

namespace qv::vehicle {

class WheelSpin : public ui::UiAnimation {
 public:
  WheelSpin();
  // Clockwise on screen, radians.
  void setAngle(float radians);
  [[nodiscard]] float angle() const { return angle_; }

  void onEnabled() override;
  void onFrame() override {}  // turned by setAngle only

 private:
  float angle_ = 0.0f;
};

}  // namespace qv::vehicle
