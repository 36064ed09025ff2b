/*
 * Synthesizes single notes by layering simple sources under an envelope. Each instrument builds
 * its envelope first and takes the length of its tones from it, so the sound lasts through the
 * release; the layers are then mixed, and shaped() applies envelope and velocity last. The
 * instruments share one signature, which lets the music code pass any of them to the sequencer.
 * They keep no state between calls, so the same arguments give the same note.
 */
#include "soundgen/instruments.h"

#include "soundgen/envelope.h"
#include "soundgen/filter.h"
#include "soundgen/fm.h"
#include "soundgen/noise.h"
#include "soundgen/oscillator.h"

#include <cmath>

namespace qv::soundgen {
namespace {

// The envelope decides the length: a longer signal is cut and a shorter one padded with silence
// before the two are multiplied.
Signal shaped(Signal signal, const Signal& envelope, float velocity) {
  signal.resize(envelope.size(), 0.0f);
  multiply(signal, envelope);
  scale(signal, velocity);
  return signal;
}

// A gentle vibrato that comes in after the note settles.
Signal vibratoTone(Wave wave, double hz, double seconds, double depth) {
  Oscillator osc(wave, hz);
  Signal out(samplesFor(seconds));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = secondsOf(i);
    // Depth is a fraction of the pitch and reaches its full value after 0.3 seconds; 0.006 swings
    // the note by about 10 cents either way.
    const double amount = depth * std::min(1.0, t / 0.3);
    osc.setFrequency(hz * (1.0 + amount * std::sin(kTwoPi * 5.0 * t)));
    out[i] = osc.next();
  }
  return out;
}

}  // namespace

Signal bassNote(double hz, double seconds, float velocity) {
  const Signal env = adsr({0.004, 0.25, 0.55, 0.08}, seconds);
  const double length = secondsOf(env.size());
  Signal body = tone(Wave::saw, hz, length);
  // The cutoff follows the pitch, so low and high notes keep a similar tone: a 55 Hz note is cut
  // at 275 Hz.
  Biquad::lowpass(hz * 5.0, 0.9).run(body);
  const Signal sub = tone(Wave::sine, hz, length);
  mixInto(body, sub, 0, 0.8f);
  return shaped(std::move(body), env, velocity);
}

Signal electricPiano(double hz, double seconds, float velocity) {
  const Signal env = adsr({0.003, 0.9, 0.35, 0.25}, seconds);
  const double length = secondsOf(env.size());
  // Velocity also scales the modulation index, so a harder note is brighter as well as louder; at
  // 0.5 the index starts at 0.8.
  Signal note = fmTone(hz, {1.0, 1.6 * velocity, 0.25}, length);
  // The index halves every 0.05 seconds, so the metallic edge belongs to the onset and a nearly
  // plain octave remains.
  const Signal tine = fmTone(hz * 2.0, {7.0, 0.6, 0.05}, length);
  mixInto(note, tine, 0, 0.15f);
  return shaped(std::move(note), env, velocity);
}

Signal leadNote(double hz, double seconds, float velocity) {
  const Signal env = adsr({0.012, 0.2, 0.75, 0.12}, seconds);
  const double length = secondsOf(env.size());
  Signal note = vibratoTone(Wave::triangle, hz, length, 0.006);
  // Vibrato depends only on time, so both layers bend together and don't beat against each other.
  const Signal edge = vibratoTone(Wave::square, hz, length, 0.006);
  mixInto(note, edge, 0, 0.18f);
  Biquad::lowpass(3500.0).run(note);
  return shaped(std::move(note), env, velocity);
}

Signal padNote(double hz, double seconds, float velocity) {
  const Signal env = adsr({0.45, 0.6, 0.8, 0.9}, seconds);
  const double length = secondsOf(env.size());
  // The two saws sit 0.3% above and below the pitch. At 200 Hz that is 200.6 against 199.4, a slow
  // beat of 1.2 per second.
  Signal note = tone(Wave::saw, hz * 1.003, length);
  const Signal detuned = tone(Wave::saw, hz * 0.997, length, 0.37);
  mixInto(note, detuned, 0);
  Biquad::lowpass(1100.0, 0.6).run(note);
  scale(note, 0.5f);
  return shaped(std::move(note), env, velocity);
}

Signal pluckNote(double hz, double seconds, float velocity) {
  // However short the note, the pluck rings for at least 0.6 seconds; the held length doesn't
  // change its half-life.
  const Signal env = percussive(0.003, 0.12, std::max(seconds, 0.2) + 0.4);
  Signal note = tone(Wave::triangle, hz, secondsOf(env.size()));
  const Signal shine = tone(Wave::sine, hz * 2.0, secondsOf(env.size()));
  mixInto(note, shine, 0, 0.3f);
  return shaped(std::move(note), env, velocity);
}

Signal bellNote(double hz, double seconds, float velocity) {
  const Signal env = percussive(0.002, 0.35, seconds + 0.8);
  // A ratio of 3.5 puts partials between the harmonics, which gives the clang; the second layer,
  // at ratio 1, holds the pitch.
  Signal note = fmTone(hz, {3.5, 2.2, 0.15}, secondsOf(env.size()));
  const Signal body = fmTone(hz, {1.0, 0.5, 0.4}, secondsOf(env.size()));
  mixInto(note, body, 0, 0.6f);
  return shaped(std::move(note), env, velocity);
}

Signal brassNote(double hz, double seconds, float velocity) {
  const Signal env = adsr({0.035, 0.15, 0.8, 0.12}, seconds);
  const double length = secondsOf(env.size());
  Signal note = vibratoTone(Wave::saw, hz, length, 0.004);
  // The filter opens with the attack: the "blat" that makes it read as brass.
  Biquad filter = Biquad::lowpass(hz * 2.0, 1.2);
  for (std::size_t i = 0; i < note.size(); ++i) {
    if (i % 64 == 0) {
      const double open = std::min(1.0, secondsOf(i) / 0.06);
      // The cutoff climbs from 2 to 6 times the pitch in 0.06 seconds, passing 4 times at 0.03.
      // Retuning keeps the filter's memory, so the steps don't restart it.
      filter.retune(Biquad::lowpass(hz * (2.0 + 4.0 * open), 1.2));
    }
    note[i] = filter.process(note[i]);
  }
  return shaped(std::move(note), env, velocity);
}

Signal kickDrum(double, double, float velocity) {
  const Signal env = percussive(0.002, 0.07, 0.35);
  Signal body = glide(Wave::sine, 140.0, 48.0, secondsOf(env.size()));
  // The seed is fixed, so each hit has the same click, heard only in the first hundredth of a
  // second.
  Signal click = whiteNoise(11, 0.01);
  Biquad::lowpass(3000.0).run(click);
  mixInto(body, click, 0, 0.25f);
  return shaped(std::move(body), env, velocity);
}

Signal snareDrum(double, double, float velocity) {
  const Signal env = percussive(0.001, 0.045, 0.22);
  Signal rattle = whiteNoise(23, secondsOf(env.size()));
  Biquad::bandpass(2500.0, 0.8).run(rattle);
  const Signal skin = tone(Wave::triangle, 185.0, secondsOf(env.size()));
  mixInto(rattle, skin, 0, 0.5f);
  return shaped(std::move(rattle), env, velocity);
}

Signal hiHat(double, double, float velocity) {
  const Signal env = percussive(0.001, 0.012, 0.06);
  Signal hiss = whiteNoise(37, secondsOf(env.size()));
  Biquad::highpass(7000.0).run(hiss);
  return shaped(std::move(hiss), env, velocity);
}

}  // namespace qv::soundgen
