// The car's sounds. The loops are built from whole cycles of their loop length, so the end
// joins the start; the engine's pitch is raised at run time by the audio device.

#include "soundgen/envelope.h"
#include "soundgen/filter.h"
#include "soundgen/fm.h"
#include "soundgen/noise.h"
#include "soundgen/oscillator.h"
#include "soundgen/recipes.h"

#include <array>
#include <cmath>

namespace qv::soundgen {
namespace {

// One cylinder firing: a low, quickly damped knock.
Signal firing(float strength) {
  Signal pulse(samplesFor(0.04));
  for (std::size_t i = 0; i < pulse.size(); ++i) {
    const double t = secondsOf(i);
    const double knock = std::sin(kTwoPi * 58.0 * t) + 0.45 * std::sin(kTwoPi * 131.0 * t);
    pulse[i] = static_cast<float>(strength * knock * std::exp(-t / 0.011));
  }
  pulse.back() = 0.0f;
  return pulse;
}

double sineAt(double hz, std::size_t sample) {
  return std::sin(kTwoPi * hz * secondsOf(sample));
}

}  // namespace

Signal makeEngineLoop() {
  // A four-cylinder at idle: 30 firings a second over a one-second loop. The cylinders differ
  // slightly, which is what makes it sound like a motor and not a buzzer.
  constexpr int kFirings = 30;
  constexpr std::array<float, 6> kStrength{1.0f, 0.84f, 0.95f, 0.8f, 0.9f, 0.87f};
  Signal out(samplesFor(1.0), 0.0f);
  for (int k = 0; k < kFirings; ++k) {
    const Signal pulse = firing(kStrength[k % kStrength.size()]);
    mixIntoWrapped(out, pulse, out.size() * k / kFirings);
  }
  Signal rumble = whiteNoise(501, 1.0);
  Biquad::lowpass(180.0, 0.7).runLooped(rumble);
  mixInto(out, rumble, 0, 0.6f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] += static_cast<float>(0.04 * sineAt(240.0, i));  // the accessory belt's whine
  }
  Biquad::lowpass(1400.0, 0.7).runLooped(out);
  return out;
}

Signal makeCollisionThump() {
  Signal out = glide(Wave::sine, 110.0, 40.0, 0.5);
  multiply(out, percussive(0.002, 0.07, 0.5));
  Signal crunch = whiteNoise(502, 0.18);
  Biquad::lowpass(900.0).run(crunch);
  multiply(crunch, percussive(0.001, 0.025, 0.18));
  mixInto(out, crunch, 0, 0.7f);
  Signal clank = fmTone(310.0, {2.76, 3.0, 0.05}, 0.3);
  multiply(clank, percussive(0.001, 0.04, 0.3));
  mixInto(out, clank, samplesFor(0.005), 0.15f);
  return out;
}

Signal makeTyreSqueal() {
  // 1.5 s loop: every frequency below makes a whole number of cycles in it.
  constexpr double kSeconds = 1.5;
  constexpr double kPitch = 1400.0;  // 2100 cycles
  constexpr double kWobble = 4.0;    // 6 cycles
  constexpr double kWobbleHz = 60.0;
  constexpr double kFlutter = 40.0 / 3.0;  // 20 cycles
  Signal out(samplesFor(kSeconds));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = secondsOf(i);
    const double phase = kTwoPi * kPitch * t + (kWobbleHz / kWobble) * sineAt(kWobble, i);
    const double level = 0.75 + 0.25 * std::sin(kTwoPi * kFlutter * t);
    out[i] = static_cast<float>(
        level * (std::sin(phase) + 0.3 * std::sin(1.5 * phase) + 0.2 * std::sin(2.0 * phase)));
  }
  Signal hiss = whiteNoise(503, kSeconds);
  Biquad::bandpass(kPitch, 2.5).runLooped(hiss);
  mixInto(out, hiss, 0, 0.8f);
  return out;
}

Signal makeParkingBeep() {
  Signal out = tone(Wave::sine, 2000.0, 0.15);
  const Signal overtone = tone(Wave::sine, 4000.0, 0.15);
  mixInto(out, overtone, 0, 0.2f);
  multiply(out, adsr({0.005, 0.02, 0.9, 0.03}, 0.12));
  return out;
}

Signal makeParkingTone() {
  // Half a second holds a whole number of periods of both partials, so the loop has no seam.
  Signal out = tone(Wave::sine, 2000.0, 0.5);
  const Signal overtone = tone(Wave::sine, 4000.0, 0.5);
  mixInto(out, overtone, 0, 0.2f);
  return out;
}

Signal makeHorn() {
  // Two horns a third apart, the way cars carry them.
  Signal out = tone(Wave::square, 370.0, 0.65);
  const Signal high = tone(Wave::square, 466.0, 0.65, 0.3);
  mixInto(out, high, 0, 0.9f);
  Biquad::lowpass(2000.0, 0.9).run(out);
  multiply(out, adsr({0.015, 0.1, 0.9, 0.06}, 0.59));
  return out;
}

}  // namespace qv::soundgen
