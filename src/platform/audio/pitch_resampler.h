#pragma once
// Plays a clip at a variable rate for the engine sound. SDL_mixer has no pitch control, so the
// mixer backend hangs one of these on the channel as an effect: it ignores what the mixer fed
// the channel and reads the clip itself at its own position, interpolating between frames.
// The position carries across audio callbacks, so pitch changes never jump in the waveform.
//
// start() runs on the main thread before the effect is registered; render() then runs on the
// audio thread. setPitch() is safe from any thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qv::audio {

class PitchResampler {
 public:
  // `frames` is interleaved with `channels` samples per frame and must outlive the playback.
  // The output has `outputChannels` (0: the clip's own): a mono clip is heard on every channel,
  // so clips are kept as they were made instead of widened for the device.
  void start(std::span<const std::int16_t> frames, int channels, bool loop, int outputChannels = 0);
  void setPitch(float pitch) { pitch_.store(pitch, std::memory_order_relaxed); }
  [[nodiscard]] float pitch() const { return pitch_.load(std::memory_order_relaxed); }

  // Fills `out` (interleaved, whole output frames). A clip that does not loop ends in silence.
  void render(std::span<std::int16_t> out);
  // Read position in frames.
  [[nodiscard]] double position() const { return position_; }

 private:
  std::span<const std::int16_t> data_;
  std::size_t frameCount_ = 0;
  std::size_t channels_ = 1;
  std::size_t outputChannels_ = 1;
  bool loop_ = false;
  double position_ = 0.0;
  std::atomic<float> pitch_{1.0f};
};

}  // namespace qv::audio
