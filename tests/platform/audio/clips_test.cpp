// The clips the build generated, and the generator tool itself.

#include "audio_test_support.h"
#include "platform/audio/ogg_reader.h"
#include "platform/audio/wav_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qv::audio {
namespace {

// What one clip has to satisfy; both length limits are inclusive. gtest finds PrintTo by argument
// lookup and prints the clip's name in failures instead of raw bytes.
struct ClipExpectation {
  const char* name;
  double minSeconds;
  double maxSeconds;
  bool loop;
  friend void PrintTo(const ClipExpectation& clip, std::ostream* out) { *out << clip.name; }
};

// What the game asks of each clip.
const ClipExpectation kClips[] = {
    {"click", 0.01, 0.15, false},        {"coin", 0.3, 1.5, false},
    {"unlock", 0.3, 2.0, false},         {"purchase", 0.3, 2.0, false},
    {"error", 0.15, 1.0, false},         {"splash", 1.5, 2.5, false},
    {"menu_music", 30.0, 90.0, true},    {"gameplay_music", 20.0, 90.0, true},
    {"whistle1", 0.2, 0.6, false},       {"whistle2", 0.3, 1.0, false},
    {"whistle3", 0.7, 1.6, false},       {"voice1", 1.0, 2.0, false},
    {"voice2", 1.0, 2.0, false},         {"voice3", 1.0, 2.0, false},
    {"level_complete", 2.0, 3.0, false}, {"level_failed", 2.0, 3.0, false},
    {"engine_loop", 0.5, 1.5, true},     {"collision_thump", 0.2, 1.0, false},
    {"tyre_squeal", 0.5, 3.0, true},     {"parking_beep", 0.05, 0.3, false},
    {"parking_tone", 0.2, 1.0, true},    {"horn", 0.3, 1.2, false},
};

class GeneratedClip : public ::testing::TestWithParam<ClipExpectation> {};

// The largest jump between neighbouring samples: {0.0, 0.2, -0.1} gives 0.3. A lane of fewer than
// two samples gives 0.
float largestStep(const std::vector<float>& lane) {
  float step = 0.0f;
  for (std::size_t i = 1; i < lane.size(); ++i)
    step = std::max(step, std::abs(lane[i] - lane[i - 1]));
  return step;
}

TEST_P(GeneratedClip, IsPresentAudibleInBoundsAndNotClipping) {
  const ClipExpectation& c = GetParam();
  const auto file = testing::soundFile(c.name);
  const WavResult result = readClipFile(file);
  // Fatal, because the next line dereferences the result.
  ASSERT_TRUE(result.wav) << result.error;
  const WavData& wav = *result.wav;
  EXPECT_EQ(wav.format.sampleRate, 44100);
  // The long clips (the music) are stored as Ogg Vorbis, decoded to floats; the rest as PCM.
  const bool compressed = c.minSeconds > 10.0;
  // Only menu_music (at least 30 s) and gameplay_music (at least 20 s) pass the 10 s mark; the
  // next highest minimum is 2 s. A bit depth of 0 stands for samples decoded to floats.
  EXPECT_EQ(file.extension(), compressed ? ".ogg" : ".wav");
  EXPECT_EQ(wav.format.bitsPerSample, compressed ? 0 : 16);
  EXPECT_GE(wav.format.seconds(), c.minSeconds);
  EXPECT_LE(wav.format.seconds(), c.maxSeconds);

  // Samples of all channels are pooled. Ten times the log of the mean square equals twenty times
  // the log of the RMS, so -35 dB is an RMS of about 0.018. An empty clip would give 0/0, and the
  // resulting NaN fails the comparison.
  double energy = 0.0;
  float top = 0.0f;
  for (float v : wav.samples) {
    energy += v * v;
    top = std::max(top, std::abs(v));
  }
  const double rmsDb = 10.0 * std::log10(energy / static_cast<double>(wav.samples.size()));
  EXPECT_GT(rmsDb, -35.0) << "too quiet to be heard on a phone";
  // -3 dB is a peak of about 0.708; the tolerance admits roughly 0.668 to 0.750, which stays below
  // full scale.
  const double peakDb = 20.0 * std::log10(top);
  EXPECT_NEAR(peakDb, -3.0, 0.5) << "peaks are levelled to -3 dBFS";
}

TEST_P(GeneratedClip, EdgesDoNotClick) {
  const ClipExpectation& c = GetParam();
  const WavResult result = readClipFile(testing::soundFile(c.name));
  ASSERT_TRUE(result.wav) << result.error;
  const auto channels = static_cast<std::size_t>(result.wav->format.channels);
  for (std::size_t ch = 0; ch < channels; ++ch) {
    std::vector<float> lane;
    // Samples are interleaved, so in stereo channel 1 is samples 1, 3, 5 and so on. Without the
    // split, a step would measure left against right and not one moment against the next.
    for (std::size_t i = ch; i < result.wav->samples.size(); i += channels) {
      lane.push_back(result.wav->samples[i]);
    }
    // Guards front() and back() as well as the 64-sample windows cut from both ends below.
    ASSERT_GT(lane.size(), 64u);
    // A clip that does not loop starts out of silence and ends in it, so an edge further than
    // 0.0001 from zero would itself be a jump.
    if (!c.loop) {
      EXPECT_LE(std::abs(lane.front()), 1e-4f) << "channel " << ch;
      EXPECT_LE(std::abs(lane.back()), 1e-4f) << "channel " << ch;
      continue;
    }
    // The seam of a loop must look like any other step near it, not like a jump.
    const std::vector<float> nearSeam = [&] {
      std::vector<float> around(lane.end() - 64, lane.end());
      around.insert(around.end(), lane.begin(), lane.begin() + 64);
      return around;
    }();
    // When a loop wraps, the last sample is followed by the first, so their difference is the step
    // heard at the seam.
    const float seam = std::abs(lane.front() - lane.back());
    std::vector<float> before(lane.end() - 64, lane.end());
    std::vector<float> after(lane.begin(), lane.begin() + 64);
    // The windows before and after the seam are measured apart, so the seam's own step is in
    // neither and cannot raise its own limit.
    const float local = std::max(largestStep(before), largestStep(after));
    // With a local step of 0.02 the seam may reach 0.031. The added 0.001 keeps a nearly silent
    // stretch from demanding an exact match.
    EXPECT_LE(seam, 1.5f * local + 1e-3f) << "channel " << ch << " seam " << seam;
  }
}

// The clip's name becomes the end of the test's name, as in
// Sounds/GeneratedClip.EdgesDoNotClick/coin. gtest takes only letters, digits and underscores
// there and wants no duplicates, so new rows in kClips must keep to that.
INSTANTIATE_TEST_SUITE_P(Sounds, GeneratedClip, ::testing::ValuesIn(kClips),
                         [](const auto& param) { return std::string(param.param.name); });

// Runs the generator and returns its exit status; its output is left in `output`.
int runSoundgen(const std::string& args, std::string* output = nullptr) {
  const auto log = testing::uniqueTempPath("qv_soundgen_output");
  const std::string command =
      std::string("\"") + QV_SOUNDGEN_PATH + "\" " + args + " > \"" + log.string() + "\" 2>&1";
  // Blocks until the shell is done, so the log is complete when it is read. The redirection sends
  // error output to the same file, which lets callers look for error messages too.
  const int status = std::system(command.c_str());
  if (output) {
    std::ifstream in(log);
    *output = std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::remove(log);
  // std::system returns a wait status and not the exit code, so the code has to be unpacked. A
  // shell ended by a signal gives -1, which matches none of the expected statuses.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Returns an empty string when the file cannot be opened, so a caller has to check for that before
// comparing.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Soundgen, ListsExactlyTheClipsTheGameExpects) {
  std::string listing;
  ASSERT_EQ(runSoundgen("--list", &listing), 0);
  // Sets make the order of the listing irrelevant, while equality still catches a missing clip as
  // well as an extra one. Any other line the tool prints would count as an unexpected clip.
  std::set<std::string> listed;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) listed.insert(line);
  std::set<std::string> expected;
  for (const ClipExpectation& c : kClips) expected.insert(c.name);
  EXPECT_EQ(listed, expected);
}

TEST(Soundgen, WritesTheSameBytesEveryRun) {
  const auto dir = testing::uniqueTempPath("qv_soundgen_repeat");
  // Files left by an earlier run with the same process id could otherwise pass for fresh ones.
  std::filesystem::remove_all(dir);
  ASSERT_EQ(runSoundgen("--out \"" + dir.string() + "\" --only click,engine_loop,voice2"), 0);
  for (const char* name : {"click", "engine_loop", "voice2"}) {
    const std::string fresh = fileBytes(dir / (std::string(name) + ".wav"));
    // Two unreadable files would both come back empty and compare equal, so emptiness is ruled out
    // first.
    EXPECT_FALSE(fresh.empty()) << name;
    EXPECT_EQ(fresh, fileBytes(testing::soundFile(name))) << name << " differs from the build's";
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "menu_music.wav")) << "--only wrote more";
  std::filesystem::remove_all(dir);
}

TEST(Soundgen, RejectsBadArgumentsWithoutWriting) {
  const auto dir = testing::uniqueTempPath("qv_soundgen_refused");
  std::filesystem::remove_all(dir);
  struct Case {
    std::string args;
    int status;
    const char* message;
  };
  // A folder cannot be created below a regular file, whatever the permissions, so this makes the
  // output folder fail reliably.
  const auto blocker = testing::uniqueTempPath("qv_soundgen_blocker");
  { std::ofstream(blocker) << "a file where a folder should go"; }
  // Status 2 answers bad arguments, status 1 an output folder that cannot be made.
  const Case cases[] = {
      {"", 2, "usage"},
      {"--out \"" + dir.string() + "\" --only honk", 2, "no clip named 'honk'"},
      {"--frobnicate", 2, "unexpected argument"},
      {"--out \"" + (blocker / "sounds").string() + "\" --only click", 1, "cannot create"},
  };
  for (const Case& c : cases) {
    std::string output;
    EXPECT_EQ(runSoundgen(c.args, &output), c.status) << c.args;
    EXPECT_NE(output.find(c.message), std::string::npos) << c.args << ": " << output;
  }
  // The unknown clip came with a usable folder, so this shows that names are checked before
  // anything is created.
  EXPECT_FALSE(std::filesystem::exists(dir));
  std::filesystem::remove(blocker);
}

}  // namespace
}  // namespace qv::audio
