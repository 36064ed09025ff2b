/*
 * Checks how a clip is resampled at a given pitch: which positions are read, how values between
 * two frames are interpolated, and what follows the clip's end. A test starts a resampler on a
 * small clip, usually sets a pitch, and compares rendered samples exactly. The read position lives
 * in the resampler, so consecutive renders continue one another.
 */
#include "platform/audio/pitch_resampler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qv::audio {
namespace {

// A mono ramp 0, 100, 200, ... makes every read position visible in the output.
std::vector<std::int16_t> ramp(int frames) {
  std::vector<std::int16_t> out;
  out.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) out.push_back(static_cast<std::int16_t>(i * 100));
  return out;
}

std::vector<std::int16_t> render(PitchResampler& resampler, std::size_t samples) {
  // Filled with -1 so that a sample the resampler fails to write cannot pass for silence.
  std::vector<std::int16_t> out(samples, -1);
  resampler.render(out);
  return out;
}

TEST(PitchResampler, ReadsTheClipAtThePitchAskedFor) {
  struct Case {
    float pitch;
    bool loop;
    std::vector<std::int16_t> expected;
  };
  const Case cases[] = {
      {1.0f, true, {0, 100, 200, 300, 0, 100}},
      {2.0f, true, {0, 200, 0, 200, 0, 200}},
      {0.5f, true, {0, 50, 100, 150, 200, 250}},
      {1.5f, true, {0, 150, 300, 50, 200, 150}},  // 3.5 leans on the loop's start
      {1.0f, false, {0, 100, 200, 300, 0, 0}},
      {2.0f, false, {0, 200, 0, 0, 0, 0}},
      {1.5f, false, {0, 150, 300, 0, 0, 0}},
  };
  // Four frames: at pitch 1.5 a loop reads 0, 1.5, 3, then 4.5 wrapped to 0.5, which gives 50.
  // Without the loop 4.5 is past the end and gives 0.
  const std::vector<std::int16_t> clip = ramp(4);
  for (const Case& c : cases) {
    PitchResampler resampler;
    resampler.start(clip, 1, c.loop);
    resampler.setPitch(c.pitch);
    EXPECT_EQ(render(resampler, 6), c.expected) << "pitch " << c.pitch << " loop " << c.loop;
  }
}

TEST(PitchResampler, KeepsItsPlaceAcrossCallbacksAndPitchChanges) {
  const std::vector<std::int16_t> clip = ramp(100);
  PitchResampler resampler;
  resampler.start(clip, 1, true);
  render(resampler, 10);
  resampler.setPitch(0.5f);
  const auto out = render(resampler, 3);
  // Ten frames at normal pitch leave the position at 10, so half pitch reads 10, 10.5 and 11, and
  // 11.5 is the next one due.
  EXPECT_EQ(out, (std::vector<std::int16_t>{1000, 1050, 1100}));
  EXPECT_DOUBLE_EQ(resampler.position(), 11.5);
}

TEST(PitchResampler, KeepsStereoChannelsApart) {
  const std::vector<std::int16_t> clip{0, -1000, 100, -900, 200, -800};
  PitchResampler resampler;
  resampler.start(clip, 2, true);
  resampler.setPitch(0.5f);
  EXPECT_EQ(render(resampler, 6), (std::vector<std::int16_t>{0, -1000, 50, -950, 100, -900}));
}

TEST(PitchResampler, AMonoClipIsHeardOnEveryOutputChannel) {
  const std::vector<std::int16_t> clip{0, 100, 200};
  PitchResampler resampler;
  resampler.start(clip, 1, false, 2);
  resampler.setPitch(0.5f);
  EXPECT_EQ(render(resampler, 8), (std::vector<std::int16_t>{0, 0, 50, 50, 100, 100, 150, 150}));
  // Positions 2, 2.5 and 3: with no loop, the last frame is interpolated towards silence, so 2.5
  // gives 100 and not 200.
  EXPECT_EQ(render(resampler, 6), (std::vector<std::int16_t>{200, 200, 100, 100, 0, 0}));
}

TEST(PitchResampler, AnEmptyClipRendersSilence) {
  PitchResampler resampler;
  resampler.start({}, 2, true);
  EXPECT_EQ(render(resampler, 4), (std::vector<std::int16_t>(4, 0)));
}

}  // namespace
}  // namespace qv::audio
