#pragma once
// Frame time, the game's time scale and the fixed physics tick.
// Frame time is real time clamped to kMaxFrameTime, times the time scale (0 while paused).
// Physics runs in fixed ticks of kFixedStep fed from scaled time through an accumulator.
// A hold (a full-screen ad over the game) stops scaled time like a time scale of 0 without
// touching the game's own time scale, so the game's pause state is intact when it lifts.

#include <cstdint>

namespace qv::time {

class GameTime {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr float kMaxFrameTime = 0.1f;

  // Starts a frame; returns the number of fixed ticks that fall due in it.
  int beginFrame(float realSeconds);

  [[nodiscard]] float deltaTime() const { return inFixedTick_ ? kFixedStep : deltaTime_; }
  [[nodiscard]] float unscaledDeltaTime() const { return unscaledDelta_; }
  [[nodiscard]] double gameTime() const { return gameTime_; }  // scaled seconds since start
  [[nodiscard]] double realTime() const { return realTime_; }  // unscaled seconds since start
  [[nodiscard]] float timeScale() const { return timeScale_; }
  void setTimeScale(float scale);
  // From the next frame on, scaled time stands still while held.
  void setHeld(bool held) { held_ = held; }
  [[nodiscard]] bool held() const { return held_; }
  [[nodiscard]] std::uint64_t frameCount() const { return frameCount_; }
  [[nodiscard]] std::uint64_t fixedTickCount() const { return fixedTicks_; }

  // Inside a fixed tick (physics callbacks) frame time reads as the fixed step.
  void enterFixedTick() { inFixedTick_ = true; }
  void leaveFixedTick() {
    inFixedTick_ = false;
    ++fixedTicks_;
  }
  [[nodiscard]] bool inFixedTick() const { return inFixedTick_; }
  // Fraction of a tick accumulated beyond the last one, for interpolated rendering.
  [[nodiscard]] float fixedAlpha() const;

 private:
  float timeScale_ = 1.0f;
  float deltaTime_ = 0.0f;
  float unscaledDelta_ = 0.0f;
  double gameTime_ = 0.0;
  double realTime_ = 0.0;
  double accumulator_ = 0.0;
  std::uint64_t frameCount_ = 0;
  std::uint64_t fixedTicks_ = 0;
  bool inFixedTick_ = false;
  bool held_ = false;
};

}  // namespace qv::time
