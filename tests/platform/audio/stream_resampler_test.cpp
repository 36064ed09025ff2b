/*
 * Checks playback from an open Ogg Vorbis stream against the same file decoded in one go. Suite
 * setup writes a short stereo clip and reads it back as the reference, so the loss from encoding
 * is on both sides and only the streaming is compared. Tests open the file through start, pull
 * samples in pieces through render, and match them by position when playing once, looping or
 * changing pitch. Files that cannot be opened and a missing stream are covered too.
 */
#include "platform/audio/stream_resampler.h"

#include "platform/audio/ogg_reader.h"
#include "soundgen/ogg_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qv::audio {
namespace {

constexpr int kRate = 44100;

// A short stereo clip, left and right different, written as Ogg Vorbis once for every test.
class StreamedClip : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes that run at the same time from sharing a directory,
    // which the first to finish would delete.
    dir_ = std::filesystem::temp_directory_path() / ("qv_stream_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    std::vector<float> samples;
    for (int i = 0; i < kRate / 5; ++i) {
      const double t = static_cast<double>(i) / kRate;
      samples.push_back(static_cast<float>(0.5 * std::sin(2.0 * M_PI * 220.0 * t)));
      samples.push_back(static_cast<float>(0.3 * std::sin(2.0 * M_PI * 330.0 * t)));
    }
    ASSERT_EQ(soundgen::writeOgg(dir_ / "clip.ogg", samples, 2, kRate), "");
    const WavResult decoded = readOggFile(dir_ / "clip.ogg");
    ASSERT_TRUE(decoded.wav) << decoded.error;
    reference_.clear();
    for (float s : decoded.wav->samples) {
      // A sample of 1.0 scales to 32768, one more than 16 bits can hold, so the clamp must come
      // before the cast.
      reference_.push_back(static_cast<std::int16_t>(
          std::clamp(std::lround(s * 32768.0f), long{-32768}, long{32767})));
    }
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

  static std::size_t frames() { return reference_.size() / 2; }

  static void start(StreamResampler& streamer, bool loop, float pitch) {
    // Opens the file anew for each streamer, so none inherits another's place in the stream.
    streamer.start(OggStream::open(dir_ / "clip.ogg"), loop);
    streamer.setPitch(pitch);
  }

  // Rendered in callback-sized pieces, as the mixer asks for it.
  static std::vector<std::int16_t> render(StreamResampler& streamer, std::size_t frameCount) {
    std::vector<std::int16_t> out(frameCount * 2, -1);
    // 700 stereo frames, counted in samples. The factor of two keeps each piece starting on a left
    // sample; the last piece may be shorter.
    constexpr std::size_t kPiece = std::size_t{2} * 700;
    for (std::size_t at = 0; at < out.size(); at += kPiece) {
      const std::size_t n = std::min(kPiece, out.size() - at);
      streamer.render(std::span(out).subspan(at, n));
    }
    return out;
  }

  static std::filesystem::path dir_;
  static std::vector<std::int16_t> reference_;
};

std::filesystem::path StreamedClip::dir_;
std::vector<std::int16_t> StreamedClip::reference_;

// Decoding rounds once more than the reference does: one step apart is the same sample.
void expectNear(std::int16_t got, std::int16_t want, std::size_t at) {
  // A fatal assertion in a helper leaves only the helper, so the caller's loop goes on and reports
  // later mismatches as well.
  ASSERT_LE(std::abs(got - want), 1) << "sample " << at;
}

TEST_F(StreamedClip, PlaysTheFileAsDecodedWholeAndThenSilenceOrItsStartAgain) {
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    StreamResampler streamer;
    start(streamer, loop, 1.0f);
    const std::vector<std::int16_t> out = render(streamer, frames() + 500);
    for (std::size_t i = 0; i < frames() * 2; ++i) expectNear(out[i], reference_[i], i);
    for (std::size_t i = frames() * 2; i < out.size(); ++i) {
      // Past the end, subtracting the clip's length in samples maps back to its start: the first
      // extra sample must match reference sample 0, on the same channel.
      expectNear(out[i], loop ? reference_[i - frames() * 2] : std::int16_t{0}, i);
    }
  }
}

TEST_F(StreamedClip, ReadsAtThePitchAskedFor) {
  struct Case {
    float pitch;
    std::size_t frame;  // an output frame and the clip frame it must show
    double clipFrame;
  };
  // The clip frame is the output frame times the pitch: 1001 * 0.5 = 500.5. All of them lie well
  // before the end of the clip's roughly 8820 frames, so no end handling gets mixed in.
  const Case cases[] = {{2.0f, 1000, 2000.0}, {0.5f, 1001, 500.5}, {1.5f, 3000, 4500.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    StreamResampler streamer;
    start(streamer, false, c.pitch);
    const std::vector<std::int16_t> out = render(streamer, c.frame + 1);
    // The cast drops the fraction, leaving the frame to the left: 500.5 gives frame 500 and a
    // weight of 0.5, halfway to frame 501.
    const auto first = static_cast<std::size_t>(c.clipFrame);
    const double frac = c.clipFrame - static_cast<double>(first);
    for (std::size_t ch = 0; ch < 2; ++ch) {
      const double a = reference_[first * 2 + ch];
      const double b = reference_[(first + 1) * 2 + ch];
      // The tolerance exceeds one step because rounding of the decoded samples and of the
      // interpolated result can add up.
      EXPECT_NEAR(out[c.frame * 2 + ch], a + (b - a) * frac, 1.5) << "channel " << ch;
    }
  }
}

TEST_F(StreamedClip, AFileThatIsNotOggVorbisGivesNoStreamAndNoStreamPlaysSilence) {
  const std::filesystem::path bad = dir_ / "bad.ogg";
  std::ofstream(bad) << "RIFF, not a stream";
  EXPECT_EQ(OggStream::open(bad), nullptr);
  EXPECT_EQ(OggStream::open(dir_ / "missing.ogg"), nullptr);
  StreamResampler streamer;
  streamer.start(nullptr, true);
  // The -1 fill shows that silence is really written and the buffer not just left alone.
  std::vector<std::int16_t> out(8, -1);
  streamer.render(out);
  EXPECT_EQ(out, std::vector<std::int16_t>(8, 0));
}

}  // namespace
}  // namespace qv::audio
