#pragma once
// Ranges shared by every backend, so a scene behaves the same on the mixer and in tests.

namespace qv::audio {

// The engine sound follows the car's speed inside this range; beyond it resampling sounds broken.
inline constexpr float kMinPitch = 0.5f;
inline constexpr float kMaxPitch = 2.0f;

// Out-of-range pitches are clamped quietly (the engine computes one every frame); NaN is a caller
// bug, logged, and treated as the natural pitch.
[[nodiscard]] float clampPitch(float pitch);

// Volumes live in [0, 1]; NaN is logged and treated as silence.
[[nodiscard]] float clampVolume(float volume);

}  // namespace qv::audio
