#include "platform/vehicle/wheel_spin.h"

#include <cmath>
#include <numbers>

namespace qv::vehicle {

WheelSpin::WheelSpin() {
  kind = ui::AnimationKind::spin;
  speed = 1.0f;  // one turn per second of elapsed: elapsed is the angle in turns
}

void WheelSpin::setAngle(float radians) {
  if (!std::isfinite(radians)) return;
  angle_ = radians;
  constexpr double kTau = 2.0 * std::numbers::pi;
  double wanted = std::fmod(static_cast<double>(radians) / kTau, 1.0);
  if (wanted < 0.0) wanted += 1.0;
  double step = wanted - std::fmod(elapsed(), 1.0);
  if (step < 0.0) step += 1.0;
  advance(step);
}

void WheelSpin::onEnabled() {
  ui::UiAnimation::onEnabled();
  setAngle(angle_);
}

}  // namespace qv::vehicle
