#pragma once
// Plays a streamed clip (the music) on a mixer channel, as PitchResampler plays one held in
// memory: hung on the channel as an effect, it ignores what the mixer fed the channel and
// writes the stream's frames, decoded a buffer at a time, at the source's pitch.
//
// start() runs on the main thread while the channel is silent; render() then runs on the
// audio thread. setPitch() is safe from any thread.

#include "platform/audio/ogg_stream.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace qv::audio {

class StreamResampler {
 public:
  // Takes the stream, positioned at its start. Interleaved with the stream's channels.
  void start(std::unique_ptr<OggStream> stream, bool loop);
  void setPitch(float pitch) { pitch_.store(pitch, std::memory_order_relaxed); }
  [[nodiscard]] float pitch() const { return pitch_.load(std::memory_order_relaxed); }

  // Fills `out` (interleaved, whole frames). A stream that does not loop ends in silence.
  void render(std::span<std::int16_t> out);

 private:
  // The next decoded frame into `frame`; false (and silence) once the stream is over.
  bool nextFrame(std::span<std::int16_t> frame);

  std::unique_ptr<OggStream> stream_;
  std::size_t channels_ = 1;
  bool loop_ = false;
  std::vector<std::int16_t> buffer_;
  std::size_t bufferFrames_ = 0;
  std::size_t bufferAt_ = 0;
  // The frames either side of the read position, and how far it is between them.
  std::vector<std::int16_t> before_;
  std::vector<std::int16_t> after_;
  double between_ = 0.0;
  bool afterIsEnd_ = false;  // `after_` is the silence past the end
  bool over_ = true;
  std::atomic<float> pitch_{1.0f};
};

}  // namespace qv::audio
