// Short interface sounds: they answer a tap, so they start at once and get out of the way.

#include "soundgen/envelope.h"
#include "soundgen/filter.h"
#include "soundgen/fm.h"
#include "soundgen/instruments.h"
#include "soundgen/noise.h"
#include "soundgen/oscillator.h"
#include "soundgen/recipes.h"
#include "soundgen/sequencer.h"

namespace qv::soundgen {
namespace {

Signal enveloped(Signal signal, const Signal& envelope) {
  signal.resize(envelope.size(), 0.0f);
  multiply(signal, envelope);
  return signal;
}

// Notes one after another, each laid `step` seconds after the previous.
Signal phrase(const std::vector<int>& midi, double step, double hold,
              Signal (*instrument)(double, double, float)) {
  Signal out;
  for (std::size_t i = 0; i < midi.size(); ++i) {
    const float velocity = i + 1 == midi.size() ? 1.0f : 0.8f;
    mixInto(out, instrument(midiToHz(midi[i]), hold, velocity), samplesFor(step * i));
  }
  return out;
}

}  // namespace

Signal makeClick() {
  Signal tick = enveloped(whiteNoise(101, 0.03), percussive(0.0005, 0.003, 0.03));
  Biquad::highpass(2500.0).run(tick);
  const Signal body = enveloped(tone(Wave::sine, 1800.0, 0.03), percussive(0.0005, 0.006, 0.03));
  mixInto(tick, body, 0, 0.6f);
  return tick;
}

Signal makeCoin() {
  // The classic two-step: a short B5, then a ringing E6.
  Signal first =
      enveloped(tone(Wave::square, midiToHz(83), 0.08), adsr({0.002, 0.05, 0.8, 0.01}, 0.07));
  Signal second = enveloped(tone(Wave::square, midiToHz(88), 0.5), percussive(0.002, 0.09, 0.5));
  Signal out;
  mixInto(out, first, 0, 0.5f);
  mixInto(out, second, samplesFor(0.075), 0.5f);
  Biquad::lowpass(6000.0).run(out);
  const Signal sparkle = bellNote(midiToHz(100), 0.05, 0.3f);
  mixInto(out, sparkle, samplesFor(0.075), 0.25f);
  return out;
}

Signal makeUnlock() {
  return phrase({72, 76, 79, 84}, 0.08, 0.1, bellNote);
}

Signal makePurchase() {
  // A cash-register "ka-ching": a soft metallic strike, then a bright bell pair.
  Signal out = enveloped(fmTone(620.0, {1.41, 3.0, 0.02}, 0.12), percussive(0.001, 0.02, 0.12));
  scale(out, 0.4f);
  const Signal chime = phrase({84, 88}, 0.07, 0.15, bellNote);
  mixInto(out, chime, samplesFor(0.06), 0.8f);
  return out;
}

Signal makeError() {
  // Two soft falling notes: "uh-uh", never a harsh buzz.
  Signal out;
  for (int i = 0; i < 2; ++i) {
    const double hz = i == 0 ? midiToHz(64) : midiToHz(60);
    Signal note = enveloped(tone(Wave::triangle, hz, 0.2), adsr({0.01, 0.08, 0.7, 0.06}, 0.14));
    const Signal buzz = enveloped(tone(Wave::square, hz, 0.2), adsr({0.01, 0.08, 0.7, 0.06}, 0.14));
    mixInto(note, buzz, 0, 0.15f);
    mixInto(out, note, samplesFor(0.17 * i));
  }
  Biquad::lowpass(1800.0).run(out);
  return out;
}

}  // namespace qv::soundgen
