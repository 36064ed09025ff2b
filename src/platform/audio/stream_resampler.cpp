/*
 * Resamples a decoded stream by linear interpolation between two neighbouring frames. start()
 * loads the first two; render() then writes a blend of them for each output frame and moves the
 * read position on by the pitch, pulling further frames through nextFrame(), which refills the
 * buffer from the stream when it runs dry. render() relies on the state that start() sets up.
 */
#include "platform/audio/stream_resampler.h"

#include <algorithm>
#include <cmath>

namespace qv::audio {
namespace {

// Frames decoded at a time: about 23 ms at 44.1 kHz, one mixer callback.
constexpr std::size_t kBufferFrames = 1024;

}  // namespace

void StreamResampler::start(std::unique_ptr<OggStream> stream, bool loop) {
  stream_ = std::move(stream);
  loop_ = loop;
  channels_ = stream_ ? static_cast<std::size_t>(stream_->channels()) : 1;
  buffer_.assign(kBufferFrames * channels_, 0);
  bufferFrames_ = 0;
  bufferAt_ = 0;
  before_.assign(channels_, 0);
  after_.assign(channels_, 0);
  between_ = 0.0;
  over_ = !stream_ || !nextFrame(before_);
  // A one-frame stream has no second frame, so it begins with `after_` already the closing
  // silence.
  afterIsEnd_ = !over_ && !nextFrame(after_);
}

bool StreamResampler::nextFrame(std::span<std::int16_t> frame) {
  if (bufferAt_ == bufferFrames_) {
    bufferFrames_ = stream_ ? stream_->read(buffer_, loop_) : 0;
    bufferAt_ = 0;
  }
  // Still empty after a refill: the stream gave no frames, which is taken as its end.
  if (bufferAt_ == bufferFrames_) {
    std::fill(frame.begin(), frame.end(), std::int16_t{0});
    return false;
  }
  std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(bufferAt_ * channels_), channels_,
              frame.begin());
  ++bufferAt_;
  return true;
}

void StreamResampler::render(std::span<std::int16_t> out) {
  const double step = pitch();
  for (std::size_t at = 0; at + channels_ <= out.size(); at += channels_) {
    if (over_) {
      std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at), channels_, std::int16_t{0});
      continue;
    }
    for (std::size_t c = 0; c < channels_; ++c) {
      const double a = before_[c];
      const double b = after_[c];
      out[at + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * between_));
    }
    // At pitch 1.5 the position goes from 0 to 1.5, which moves on one frame and leaves 0.5,
    // halfway to the next.
    between_ += step;
    while (between_ >= 1.0 && !over_) {
      between_ -= 1.0;
      // The last frame fades towards the silence after it, then the stream is over.
      over_ = afterIsEnd_;
      before_.swap(after_);
      if (!over_) afterIsEnd_ = !nextFrame(after_);
    }
  }
}

}  // namespace qv::audio
