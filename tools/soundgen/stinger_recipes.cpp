// The logo sting and the end-of-level stingers.

#include "soundgen/envelope.h"
#include "soundgen/filter.h"
#include "soundgen/instruments.h"
#include "soundgen/noise.h"
#include "soundgen/oscillator.h"
#include "soundgen/recipes.h"
#include "soundgen/sequencer.h"

#include <cmath>

namespace qv::soundgen {
namespace {

// Noise through a band-pass that sweeps up, for the swell under the logo.
Signal whoosh(double seconds, double fromHz, double toHz) {
  Signal air = whiteNoise(211, seconds);
  Biquad filter = Biquad::bandpass(fromHz, 1.5);
  for (std::size_t i = 0; i < air.size(); ++i) {
    if (i % 64 == 0) {
      const double x = static_cast<double>(i) / static_cast<double>(air.size());
      filter.retune(Biquad::bandpass(fromHz * std::pow(toHz / fromHz, x), 1.5));
    }
    air[i] = filter.process(air[i]);
  }
  multiply(air, adsr({seconds * 0.7, 0.1, 0.6, seconds * 0.3}, seconds * 0.7));
  return air;
}

void lay(Signal& out, double atSeconds, const Signal& sound, float gain) {
  mixInto(out, sound, samplesFor(atSeconds), gain);
}

}  // namespace

Signal makeSplash() {
  Signal out = whoosh(0.7, 300.0, 4000.0);
  scale(out, 0.6f);
  const int rising[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i)
    lay(out, 0.45 + 0.09 * i, bellNote(midiToHz(rising[i]), 0.1, 0.7f), 0.5f);
  for (int tone : {60, 64, 67, 72}) lay(out, 0.85, padNote(midiToHz(tone), 0.5, 0.8f), 0.35f);
  lay(out, 0.85, bellNote(midiToHz(96), 0.2, 0.6f), 0.3f);
  return out;
}

Signal makeLevelComplete() {
  // A fanfare: a pickup triplet into a held C major chord, sparkle on top.
  Signal out;
  const double triplet = 60.0 / 120.0 / 3.0;
  const int pickup[] = {67, 72, 76};
  for (int i = 0; i < 3; ++i) {
    lay(out, triplet * i, brassNote(midiToHz(pickup[i]), triplet * 0.8, 0.85f), 0.35f);
  }
  for (int tone : {60, 64, 67, 72, 79}) {
    lay(out, triplet * 3, brassNote(midiToHz(tone), 1.7, 1.0f), 0.25f);
  }
  const int sparkle[] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i) {
    lay(out, triplet * 3 + 0.1 * i, bellNote(midiToHz(sparkle[i]), 0.05, 0.5f), 0.2f);
  }
  lay(out, triplet * 3, kickDrum(0, 0, 1.0f), 0.5f);
  return out;
}

Signal makeLevelFailed() {
  // "Wah, wah, wah, waaah": a sad trombone sliding down, the last note drooping.
  Signal out;
  const int steps[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) lay(out, 0.45 * i, brassNote(midiToHz(steps[i]), 0.35, 0.9f), 0.4f);
  Signal last = glide(Wave::saw, midiToHz(64), midiToHz(62), 1.1);
  Biquad::lowpass(900.0, 1.0).run(last);
  // A slow wobble on the held note, the player's "oh well".
  for (std::size_t i = 0; i < last.size(); ++i) {
    last[i] *= static_cast<float>(0.75 + 0.25 * std::sin(kTwoPi * 4.5 * secondsOf(i)));
  }
  multiply(last, adsr({0.04, 0.2, 0.8, 0.3}, 0.8));
  lay(out, 1.35, last, 0.5f);
  return out;
}

}  // namespace qv::soundgen
