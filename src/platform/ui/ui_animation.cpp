/*
 * Accumulates time in `elapsed_` and turns it into a scale, offset or rotation on request.
 * `onFrame` picks the clock and feeds `advance`; `current` only reads the total, so it can be
 * called repeatedly within a frame.
 */
#include "platform/ui/ui_animation.h"

#include <cmath>
#include <numbers>

#include "platform/scene/world.h"

namespace qv::ui {

void VisualOffset::combine(const VisualOffset& other) {
  scale *= other.scale;
  offset += other.offset;
  rotation += other.rotation;
}

void UiAnimation::advance(double seconds) {
  // One NaN or infinite step would stay in the running total until the next enable.
  if (!std::isfinite(seconds) || seconds <= 0.0) return;
  elapsed_ += seconds;
}

void UiAnimation::onFrame() {
  const auto& time = world().time();
  advance(useUnscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
}

VisualOffset UiAnimation::current() const {
  VisualOffset v;
  if (!isActiveAndEnabled() || !std::isfinite(speed) || !std::isfinite(amplitude)) return v;
  constexpr double kTau = 2.0 * std::numbers::pi;
  // Whole cycles are dropped before going to float, so hours of menu time stay smooth.
  const double cycles = std::fmod(elapsed_ * static_cast<double>(speed), 1.0);
  const auto phase = static_cast<float>(kTau * cycles);
  switch (kind) {
    case AnimationKind::pulse:
      v.scale = glm::vec2(1.0f + amplitude * std::sin(phase));
      break;
    case AnimationKind::bob:
      v.offset.y = amplitude * std::sin(phase);
      break;
    case AnimationKind::spin:
      v.rotation = phase;
      break;
  }
  return v;
}

void UiAnimation::registerType(scene::TypeRegistry& registry) {
  registry.add<UiAnimation>("UiAnimation")
      .field("kind", &UiAnimation::kind)
      .field("speed", &UiAnimation::speed)
      .field("amplitude", &UiAnimation::amplitude)
      .field("useUnscaledTime", &UiAnimation::useUnscaledTime);
}

}  // namespace qv::ui
