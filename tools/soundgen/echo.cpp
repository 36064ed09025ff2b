#include "soundgen/echo.h"

namespace qv::soundgen {

void loopedPingPongEcho(Stereo& bus, const EchoShape& shape) {
  const std::size_t n = bus.size();
  const std::size_t delay = samplesFor(shape.delaySeconds) % (n == 0 ? 1 : n);
  if (n == 0 || delay == 0) return;
  Signal left(n, 0.0f);
  Signal right(n, 0.0f);
  // Each pass feeds the previous repeats back once more; with feedback below one the repeats
  // settle after a handful of passes to what an endless loop would hold.
  constexpr int kPasses = 6;
  for (int pass = 0; pass < kPasses; ++pass) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t from = (i + n - delay) % n;
      const float dry = 0.5f * (bus.left[from] + bus.right[from]);
      left[i] = dry + shape.feedback * right[from];
      right[i] = shape.feedback * left[from];
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    bus.left[i] += shape.wet * left[i];
    bus.right[i] += shape.wet * right[i];
  }
}

}  // namespace qv::soundgen
