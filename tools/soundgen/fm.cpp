/*
 * Renders a sine whose phase is pushed back and forth by a second sine, with both phases computed
 * from the sample's own time.
 */
#include "soundgen/fm.h"

#include <cmath>

namespace qv::soundgen {

Signal fmTone(double carrierHz, const FmVoice& voice, double seconds) {
  Signal out(samplesFor(seconds));
  const double modulatorHz = carrierHz * voice.ratio;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = secondsOf(i);
    // An index of 1.6 with a half-life of 0.25 is down to 0.8 after a quarter second.
    const double index = voice.index * std::exp2(-t / voice.indexHalfLife);
    const double modulator = index * std::sin(kTwoPi * modulatorHz * t);
    out[i] = static_cast<float>(std::sin(kTwoPi * carrierHz * t + modulator));
  }
  return out;
}

}  // namespace qv::soundgen
