// Referee whistles and the cheerful "vocal" jingles that stand in for voice-over lines.

#include "soundgen/envelope.h"
#include "soundgen/filter.h"
#include "soundgen/formant.h"
#include "soundgen/noise.h"
#include "soundgen/recipes.h"

#include <algorithm>
#include <cmath>

namespace qv::soundgen {
namespace {

struct Blast {
  double seconds;
  double hz;
  double trill;  // how hard the pea rattles, 0..1
};

// A pea whistle: a high tone warbled by the pea spinning in the chamber, plus breath.
Signal peaWhistle(const Blast& blast, std::uint32_t seed) {
  const std::size_t n = samplesFor(blast.seconds);
  Signal out(n);
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = secondsOf(i);
    const double rattle = std::sin(kTwoPi * 34.0 * t);
    const double onset = 0.97 + 0.03 * std::min(1.0, t / 0.04);  // the blow lifts the pitch
    const double hz = blast.hz * onset * (1.0 + 0.035 * blast.trill * rattle);
    phase += kTwoPi * hz / kSampleRate;
    const double level = 1.0 - 0.35 * blast.trill * (0.5 + 0.5 * rattle);
    out[i] = static_cast<float>(level * (std::sin(phase) + 0.12 * std::sin(2.0 * phase)));
  }
  Signal breath = whiteNoise(seed, blast.seconds);
  Biquad::bandpass(blast.hz, 4.0).run(breath);
  mixInto(out, breath, 0, 0.5f);
  multiply(out, adsr({0.015, 0.05, 0.9, 0.04}, blast.seconds - 0.04));
  return out;
}

}  // namespace

Signal makeWhistle(int variant) {
  switch (std::clamp(variant, 1, 3)) {
    case 1:
      return peaWhistle({0.35, 2800.0, 0.8}, 301);
    case 2: {
      Signal out = peaWhistle({0.2, 3100.0, 0.9}, 302);
      mixInto(out, peaWhistle({0.22, 3100.0, 0.9}, 303), samplesFor(0.3));
      return out;
    }
    default:
      return peaWhistle({1.1, 2500.0, 1.0}, 304);
  }
}

Signal makeVoice(int variant) {
  switch (std::clamp(variant, 1, 3)) {
    case 1:  // "woo-hoo!"
      return sing({{Vowel::u, Vowel::o, 0.34, 350.0, 520.0, 0.9f},
                   {Vowel::o, Vowel::u, 0.8, 620.0, 500.0, 1.0f}},
                  401);
    case 2:  // "la-la-laa!"
      return sing({{Vowel::e, Vowel::a, 0.22, 392.0, 392.0, 0.85f},
                   {Vowel::e, Vowel::a, 0.22, 494.0, 494.0, 0.9f},
                   {Vowel::e, Vowel::a, 0.75, 587.0, 600.0, 1.0f}},
                  402);
    default:  // "yeah, yay!"
      return sing({{Vowel::i, Vowel::a, 0.45, 330.0, 290.0, 0.9f},
                   {Vowel::e, Vowel::i, 0.7, 440.0, 540.0, 1.0f}},
                  403);
  }
}

}  // namespace qv::soundgen
