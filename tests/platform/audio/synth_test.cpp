// The generator's building blocks: the parts that can be subtly wrong.

#include "soundgen/catalog.h"
#include "soundgen/echo.h"
#include "soundgen/envelope.h"
#include "soundgen/filter.h"
#include "soundgen/noise.h"
#include "soundgen/oscillator.h"
#include "soundgen/sequencer.h"
#include "soundgen/signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv::soundgen {
namespace {

// Sample positions (fractional, interpolated) where the signal crosses zero going up.
std::vector<double> risingZeroCrossings(const Signal& s) {
  std::vector<double> at;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    // Negative on the left and zero or more on the right, so a sample of exactly zero is counted
    // once and the divisor is never zero. Samples -0.2 and 0.6 at index 10 give 10 + 0.25.
    if (s[i] < 0.0f && s[i + 1] >= 0.0f) at.push_back(i + s[i] / (s[i] - s[i + 1]));
  }
  return at;
}

// Needs at least one sample, since the sum is divided by the size.
float rms(const Signal& s) {
  double sum = 0.0;
  for (float v : s) sum += v * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

TEST(Oscillator, EveryWaveRepeatsAtItsFrequency) {
  for (const Wave wave : {Wave::sine, Wave::triangle, Wave::saw, Wave::square}) {
    const Signal s = tone(wave, 440.0, 0.1, 0.1);  // the offset keeps crossings off sample 0
    const std::vector<double> ups = risingZeroCrossings(s);
    // 0.1 s at 440 Hz holds 44 periods; 40 leaves room for those cut off at the ends.
    ASSERT_GE(ups.size(), 40u) << static_cast<int>(wave);
    const double period = static_cast<double>(kSampleRate) / 440.0;
    for (std::size_t k = 1; k < ups.size(); ++k) {
      EXPECT_NEAR(ups[k] - ups[k - 1], period, 0.25) << "wave " << static_cast<int>(wave);
    }
  }
}

TEST(Oscillator, SineStartsAtZeroAndCrossesWhereExpected) {
  const Signal s = tone(Wave::sine, 440.0, 0.05);
  EXPECT_FLOAT_EQ(s[0], 0.0f);
  const std::vector<double> ups = risingZeroCrossings(s);
  ASSERT_FALSE(ups.empty());
  // The first rising crossing after the start is one full period in.
  EXPECT_NEAR(ups.front(), kSampleRate / 440.0, 0.01);
  EXPECT_NEAR(peak(s), 1.0f, 1e-3f);
}

TEST(Oscillator, GlideEndsNearItsTargetPitch) {
  const Signal s = glide(Wave::sine, 200.0, 800.0, 1.0);
  // The last twentieth of a second, short enough for the pitch to be nearly steady.
  const Signal tail(s.end() - kSampleRate / 20, s.end());
  const std::vector<double> ups = risingZeroCrossings(tail);
  ASSERT_GE(ups.size(), 3u);
  // A span between n crossings holds n - 1 periods, hence the minus one.
  const double hz = kSampleRate * (ups.size() - 1) / (ups.back() - ups.front());
  // This is the average over the tail, so it falls short of 800: a linear glide would be at 785 Hz
  // in the tail's middle, an exponential one near 772.
  EXPECT_NEAR(hz, 780.0, 30.0);
}

TEST(Envelope, ReachesItsPeakAndEndsAtZero) {
  struct Case {
    const char* name;
    Signal env;
    double peakAt;  // seconds
  };
  // The adsr times are attack, decay and release around the sustain level, followed by the hold.
  // In the third row the hold ends at 0.05 s, while the attack is still rising, so the top is
  // where the release begins.
  const Case cases[] = {
      {"adsr", adsr({0.01, 0.1, 0.5f, 0.2}, 0.5), 0.01},
      {"no sustain", adsr({0.002, 0.05, 0.0f, 0.05}, 0.2), 0.002},
      {"hold shorter than attack", adsr({0.2, 0.1, 0.5f, 0.1}, 0.05), 0.05},
      {"percussive", percussive(0.005, 0.05, 0.4), 0.005},
  };
  for (const Case& c : cases) {
    // The first of equal maxima is returned, so a flat top counts from where it is reached.
    const auto top = std::max_element(c.env.begin(), c.env.end());
    const double topAt = secondsOf(static_cast<std::size_t>(top - c.env.begin()));
    EXPECT_NEAR(topAt, c.peakAt, 2.0 / kSampleRate) << c.name;
    EXPECT_LE(*top, 1.0f) << c.name;
    EXPECT_FLOAT_EQ(c.env.front(), 0.0f) << c.name;
    EXPECT_FLOAT_EQ(c.env.back(), 0.0f) << c.name;
    EXPECT_TRUE(std::all_of(c.env.begin(), c.env.end(), [](float v) { return v >= 0.0f; }))
        << c.name;
  }
  // Full level is required of the first row only, because an envelope released during its attack
  // need not get there.
  EXPECT_FLOAT_EQ(*std::max_element(cases[0].env.begin(), cases[0].env.end()), 1.0f);
}

TEST(Envelope, AdsrSettlesOnItsSustainAndLastsHoldPlusRelease) {
  const Signal env = adsr({0.01, 0.1, 0.6f, 0.25}, 1.0);
  // Attack and decay are over at 0.11 s and the release begins at 1.0 s, so 0.9 s is well inside
  // the sustain.
  EXPECT_NEAR(env[samplesFor(0.9)], 0.6f, 0.01f);
  EXPECT_NEAR(secondsOf(env.size()), 1.25, 2.0 / kSampleRate);
}

TEST(Filter, PassesAndStopsTheRightBands) {
  struct Case {
    const char* name;
    Biquad filter;
    double hz;
    float minGain;
    float maxGain;
  };
  // The gain at the cutoff brackets 0.707, the usual -3 dB point. A second-order filter falls with
  // the square of the frequency ratio: 8000 Hz is 8 times the lowpass cutoff, so about 1/64, under
  // the 0.03 allowed.
  const Case cases[] = {
      {"lowpass passes low", Biquad::lowpass(1000.0), 100.0, 0.95f, 1.05f},
      {"lowpass at cutoff", Biquad::lowpass(1000.0), 1000.0, 0.65f, 0.76f},
      {"lowpass stops high", Biquad::lowpass(1000.0), 8000.0, 0.0f, 0.03f},
      {"highpass stops low", Biquad::highpass(1000.0), 100.0, 0.0f, 0.02f},
      {"highpass passes high", Biquad::highpass(1000.0), 8000.0, 0.95f, 1.05f},
      {"bandpass centre", Biquad::bandpass(2000.0, 5.0), 2000.0, 0.95f, 1.05f},
      {"bandpass off centre", Biquad::bandpass(2000.0, 5.0), 500.0, 0.0f, 0.1f},
  };
  for (Case c : cases) {
    Signal s = tone(Wave::sine, c.hz, 0.5);
    // Both levels are taken over the same second half of the tone, so the filter's start-up does
    // not distort the ratio.
    const float before = rms(Signal(s.begin() + kSampleRate / 4, s.end()));
    c.filter.run(s);
    const float after = rms(Signal(s.begin() + kSampleRate / 4, s.end()));  // past the settling
    EXPECT_GE(after / before, c.minGain) << c.name;
    EXPECT_LE(after / before, c.maxGain) << c.name;
  }
}

TEST(Filter, LoopedFilteringLeavesNoSeam) {
  Signal noise = whiteNoise(7, 0.5);
  Biquad::lowpass(200.0).runLooped(noise);
  float largestStep = 0.0f;
  for (std::size_t i = 1; i < noise.size(); ++i) {
    largestStep = std::max(largestStep, std::abs(noise[i] - noise[i - 1]));
  }
  // When looped, the last sample is followed by the first, so that step may be no larger than the
  // largest one inside the clip.
  EXPECT_LE(std::abs(noise.front() - noise.back()), largestStep);
  // A one-pass filter starts from rest, which a loop would hear as a seam.
  Signal plain = whiteNoise(7, 0.5);
  // The same seed gives the same noise, so only the way of filtering differs from the looped case.
  Biquad::lowpass(200.0).run(plain);
  EXPECT_LT(std::abs(plain.front()), 0.01f);
}

TEST(Noise, IsRepeatableBoundedAndCentred) {
  const Signal a = whiteNoise(42, 0.5);
  EXPECT_EQ(a, whiteNoise(42, 0.5));
  EXPECT_NE(a, whiteNoise(43, 0.5));
  double mean = 0.0;
  for (float v : a) mean += v;
  mean /= static_cast<double>(a.size());
  EXPECT_NEAR(mean, 0.0, 0.02);
  EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](float v) { return v >= -1.0f && v < 1.0f; }));
  // A uniform spread over -1 to 1 has a variance of 1/3, so its rms is about 0.577.
  EXPECT_NEAR(rms(a), 1.0 / std::sqrt(3.0), 0.02);  // uniform noise
}

TEST(Mixing, WrappedMixFoldsTheTailOntoTheStart) {
  Signal loop(4, 0.0f);
  // With gain 2 the values become 2, 4 and 6. The first lands on index 3, the other two wrap to 0
  // and 1.
  mixIntoWrapped(loop, {1.0f, 2.0f, 3.0f}, 3, 2.0f);
  EXPECT_EQ(loop, (Signal{4.0f, 6.0f, 0.0f, 2.0f}));
  Signal grows;
  // The plain mix lengthens the target to offset plus length, here 2 + 2, and fills the gap with
  // zeros.
  mixInto(grows, {1.0f, 1.0f}, 2, 0.5f);
  EXPECT_EQ(grows, (Signal{0.0f, 0.0f, 0.5f, 0.5f}));
}

TEST(Mixing, FadesStartAndEndAtZero) {
  Signal s(1000, 1.0f);
  fadeEdges(s, 0.002, 0.005);
  EXPECT_FLOAT_EQ(s.front(), 0.0f);
  EXPECT_FLOAT_EQ(s.back(), 0.0f);
  // Sample 500 is clear of both fades and must be untouched, while sample 10 is still in the rise.
  EXPECT_FLOAT_EQ(s[500], 1.0f);
  EXPECT_LT(s[10], s[50]);
}

TEST(Sequencer, PitchesFollowTheMidiScale) {
  EXPECT_DOUBLE_EQ(midiToHz(69), 440.0);
  EXPECT_DOUBLE_EQ(midiToHz(81), 880.0);
  // Note 60 is nine semitones below 69: 440 * 2^(-9/12) = 261.626.
  EXPECT_NEAR(midiToHz(60), 261.626, 0.001);
}

TEST(Sequencer, PlacesNotesOnTheBeatAndWrapsLoopTails) {
  // At 60 bpm a beat is a second; each note is a single unit click of 0.5 s.
  const Instrument click = [](double, double seconds, float velocity) {
    return Signal(samplesFor(seconds), velocity);
  };
  const Sequencer loop(60.0, 4.0, true);
  // The second note sounds from 3.75 to 4.25 s in a 4 s loop, so its last quarter second belongs
  // at the top, where 0.1 s is checked.
  const Stereo bus =
      loop.renderPart({{1.0, 0.5, 60, 1.0f}, {3.75, 0.5, 60, 1.0f}}, click, 1.0f, -1.0f);
  ASSERT_EQ(bus.size(), samplesFor(4.0));
  EXPECT_FLOAT_EQ(bus.left[samplesFor(1.0)], 1.0f);
  EXPECT_FLOAT_EQ(bus.left[samplesFor(0.9)], 0.0f);
  EXPECT_FLOAT_EQ(bus.left[samplesFor(0.1)], 1.0f) << "the last note's tail wraps to the top";
  EXPECT_FLOAT_EQ(bus.right[samplesFor(1.0)], 0.0f) << "panned hard left";

  const Sequencer once(60.0, 4.0, false);
  // Without the loop the bus grows to hold the tail: 3.75 + 0.5 = 4.25 s.
  EXPECT_EQ(once.renderPart({{3.75, 0.5, 60, 1.0f}}, click, 1.0f, 0.0f).size(), samplesFor(4.25));
}

TEST(Echo, RepeatsAfterTheDelayAndKeepsTheLoopSeamless) {
  Stereo bus{Signal(1000, 0.0f), Signal(1000, 0.0f)};
  bus.left[900] = 1.0f;
  bus.right[900] = 1.0f;
  // Derived from the sample rate so that the delay is 200 samples whatever that rate is.
  const double delay = 200.0 / kSampleRate;
  // The click at 900 repeats at 1100, which wraps to 100, then at 300 and 500. Each bounce changes
  // side and halves the level.
  loopedPingPongEcho(bus, {delay, 0.5f, 0.5f});
  // The repeats come round the 1000-sample loop again, a thousandth louder after ten bounces.
  EXPECT_NEAR(bus.left[100], 0.5f, 2e-3) << "first repeat wraps past the loop end, on the left";
  EXPECT_NEAR(bus.right[300], 0.25f, 2e-3) << "second repeat bounces right";
  EXPECT_NEAR(bus.left[500], 0.125f, 2e-3);
  // The sample just before the first repeat stays silent, so the delay is exact and not smeared.
  EXPECT_FLOAT_EQ(bus.left[99], 0.0f);
}

TEST(Mastering, LevelsToTheHeadroomAndFadesOnlyOneTimeClips) {
  Rendered once{Signal(4410, 0.25f), 1};
  master(once, false);
  EXPECT_NEAR(peak(once.interleaved), dbToGain(kPeakDbfs), 1e-6);
  EXPECT_FLOAT_EQ(once.interleaved.front(), 0.0f);
  EXPECT_FLOAT_EQ(once.interleaved.back(), 0.0f);

  Rendered loop{{0.1f, -0.2f, 0.1f, -0.2f}, 2};
  master(loop, true);
  // The largest magnitude is the negative 0.2, which is raised to the target level; one gain
  // serves both channels, so 0.1 ends at half of it.
  EXPECT_NEAR(loop.interleaved[0], dbToGain(kPeakDbfs) / 2, 1e-6) << "loops keep their edges";
  EXPECT_NEAR(loop.interleaved[1], -dbToGain(kPeakDbfs), 1e-6);
}

}  // namespace
}  // namespace qv::soundgen
