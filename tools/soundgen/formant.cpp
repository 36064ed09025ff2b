/*
 * Sings syllables by filtering a sawtooth and a little noise through three parallel resonators.
 * Each syllable gets a fresh oscillator and fresh filters, is shaped by an envelope and then
 * levelled. Only the noise generator carries over from one syllable to the next, so the seed and
 * the syllable order together fix its hiss.
 */
#include "soundgen/formant.h"

#include "soundgen/envelope.h"
#include "soundgen/filter.h"
#include "soundgen/noise.h"
#include "soundgen/oscillator.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qv::soundgen {
namespace {

struct Formants {
  std::array<double, 3> hz;
  std::array<double, 3> gain;
};

// A bright, young voice: cheerful rather than announcer-like.
Formants formantsOf(Vowel vowel) {
  switch (vowel) {
    case Vowel::a:
      return {{800, 1150, 2900}, {1.0, 0.50, 0.025}};
    case Vowel::e:
      return {{400, 2000, 2800}, {1.0, 0.10, 0.18}};
    case Vowel::i:
      return {{300, 2300, 3000}, {1.0, 0.25, 0.05}};
    case Vowel::o:
      return {{450, 800, 2830}, {1.0, 0.28, 0.08}};
    case Vowel::u:
      return {{325, 700, 2700}, {1.0, 0.16, 0.02}};
  }
  // Reached only for a value outside the enum; the recursion ends at once in the case for a.
  return formantsOf(Vowel::a);
}

double smoothstep(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3.0 - 2.0 * x);
}

// New coefficients cost a sine and a cosine per resonator, so the glide moves in steps of 32
// samples.
constexpr std::size_t kRetuneEvery = 32;
constexpr std::array<double, 3> kFormantQ{6.0, 10.0, 14.0};

Signal singSyllable(const Syllable& syllable, Noise& noise) {
  const std::size_t n = samplesFor(syllable.seconds);
  Signal out(n);
  Oscillator glottis(Wave::saw, syllable.startHz);
  Biquad tilt = Biquad::lowpass(1800.0, 0.6);
  const Formants a = formantsOf(syllable.from);
  const Formants b = formantsOf(syllable.to);
  std::array<Biquad, 3> resonators{Biquad::bandpass(a.hz[0], kFormantQ[0]),
                                   Biquad::bandpass(a.hz[1], kFormantQ[1]),
                                   Biquad::bandpass(a.hz[2], kFormantQ[2])};
  std::array<double, 3> gains = a.gain;
  for (std::size_t s = 0; s < n; ++s) {
    const double x = static_cast<double>(s) / static_cast<double>(n);
    const double t = secondsOf(s);
    if (s % kRetuneEvery == 0) {
      // The glide is over at 70% of the syllable, and the target vowel holds for the rest. At x =
      // 0.35 it is exactly halfway.
      const double mixTo = smoothstep(x / 0.7);
      for (std::size_t f = 0; f < 3; ++f) {
        const double hz = a.hz[f] + (b.hz[f] - a.hz[f]) * mixTo;
        resonators[f].retune(Biquad::bandpass(hz, kFormantQ[f]));
        gains[f] = a.gain[f] + (b.gain[f] - a.gain[f]) * mixTo;
      }
    }
    // Vibrato grows in after the onset, as a singer's does.
    const double vibrato = 0.02 * smoothstep(t / 0.25) * std::sin(kTwoPi * 5.5 * t);
    // Interpolating by ratio makes the slide even to the ear: 300 to 600 Hz passes 424 Hz at the
    // middle. Both pitches must be above zero.
    const double pitch = syllable.startHz * std::pow(syllable.endHz / syllable.startHz, x);
    glottis.setFrequency(pitch * (1.0 + vibrato));
    const float source = tilt.process(glottis.next()) + 0.04f * noise.next();
    double voiced = 0.0;
    for (std::size_t f = 0; f < 3; ++f) voiced += gains[f] * resonators[f].process(source);
    out[s] = static_cast<float>(voiced);
  }
  // The release is taken out of the hold so that the envelope ends with the syllable. At 0.07
  // seconds or less nothing is held, and the envelope is zero throughout.
  multiply(out, adsr({0.03, 0.15, 0.8, 0.07}, syllable.seconds - 0.07));
  // Vowels with a low first formant come out much quieter; level every syllable on its own.
  const float highest = peak(out);
  if (highest > 0.0f) scale(out, syllable.level / highest);
  return out;
}

}  // namespace

Signal sing(const std::vector<Syllable>& syllables, std::uint32_t seed) {
  Noise noise(seed);
  Signal out;
  for (const Syllable& syllable : syllables) {
    mixInto(out, singSyllable(syllable, noise), out.size());
  }
  return out;
}

}  // namespace qv::soundgen
