/*
 * Turns wall time into clamped real time, scaled time and a count of fixed ticks. What is left of
 * a tick stays in accumulator_ for the next frame and for fixedAlpha().
 */
#include "platform/time/game_time.h"

#include <algorithm>
#include <cmath>

namespace qv::time {

int GameTime::beginFrame(float realSeconds) {
  // NaN would pass through std::min and stick in the running totals.
  if (!std::isfinite(realSeconds) || realSeconds < 0.0f) realSeconds = 0.0f;
  unscaledDelta_ = std::min(realSeconds, kMaxFrameTime);
  deltaTime_ = held_ ? 0.0f : unscaledDelta_ * timeScale_;
  gameTime_ += deltaTime_;
  realTime_ += unscaledDelta_;
  ++frameCount_;
  accumulator_ += deltaTime_;
  int ticks = 0;
  // A small tolerance keeps 0.1 s of frames from losing a tick to rounding.
  constexpr double kEpsilon = 1e-9;
  // At scale 1, a 0.05 s frame on an empty accumulator gives 2 ticks and leaves about 0.01 s.
  while (accumulator_ + kEpsilon >= kFixedStep) {
    accumulator_ -= kFixedStep;
    ++ticks;
  }
  // The tolerance can grant a tick slightly early, leaving a tiny negative remainder.
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  return ticks;
}

void GameTime::setTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.0f) scale = 0.0f;
  timeScale_ = scale;
}

float GameTime::fixedAlpha() const {
  return static_cast<float>(std::clamp(accumulator_ / kFixedStep, 0.0, 1.0));
}

}  // namespace qv::time
