/*
 * Resamples a clip by stepping a fractional read position through its frames and blending the two
 * neighbours of each position. start() sets the clip and rewinds; each render() continues where
 * the last one stopped.
 */
#include "platform/audio/pitch_resampler.h"

#include <algorithm>
#include <cmath>

namespace qv::audio {

void PitchResampler::start(std::span<const std::int16_t> frames, int channels, bool loop,
                           int outputChannels) {
  channels_ = static_cast<std::size_t>(std::max(channels, 1));
  outputChannels_ = outputChannels > 0 ? static_cast<std::size_t>(outputChannels) : channels_;
  data_ = frames;
  frameCount_ = frames.size() / channels_;
  loop_ = loop;
  position_ = 0.0;
}

void PitchResampler::render(std::span<std::int16_t> out) {
  // Read once, so a pitch set during this call takes effect at the next one.
  const double step = pitch();
  const double length = static_cast<double>(frameCount_);
  for (std::size_t at = 0; at + outputChannels_ <= out.size(); at += outputChannels_) {
    if (frameCount_ == 0 || position_ >= length) {
      std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at), outputChannels_, std::int16_t{0});
      continue;
    }
    const auto first = static_cast<std::size_t>(position_);
    const double frac = position_ - static_cast<double>(first);
    std::size_t second = first + 1;
    const bool pastEnd = second >= frameCount_;
    if (pastEnd) second = 0;
    for (std::size_t c = 0; c < outputChannels_; ++c) {
      // Output channels beyond the clip's repeat its last one: mono gives index 0 for both sides
      // of a stereo output.
      const std::size_t from = std::min(c, channels_ - 1);
      const double a = data_[first * channels_ + from];
      // The last frame of a one-time clip fades towards silence; a loop leans on its start.
      const double b = pastEnd && !loop_ ? 0.0 : data_[second * channels_ + from];
      // At position 2.25, frames of 100 and 200 give 100 + 100 * 0.25 = 125.
      out[at + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * frac));
    }
    position_ += step;
    // The remainder is kept so the loop stays in time: length 10 and position 10.5 continue at
    // 0.5.
    if (loop_ && position_ >= length) position_ = std::fmod(position_, length);
  }
}

}  // namespace qv::audio
