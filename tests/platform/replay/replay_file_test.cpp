// The best run of a level on disk: ranking, replacing, and what happens to files that cannot be
// played (another format, another car, damage, a write cut off by the game being killed).

#include <gtest/gtest.h>

#include <fstream>

#include "platform/prefs/temp_dir.h"
#include "platform/replay/replay_file.h"

namespace qv::replay {
namespace {

namespace fs = std::filesystem;
using prefs::testing::TempDir;

// Builds a run of mission 1, level 3, which fixes the file name the tests look for. The tick count
// follows from the time, cut down to a whole number, and the inputs are all defaults, so two runs
// of equal length have equal ticks.
Recording run(bool completed, float seconds, int stars = -1) {
  Recording r;
  r.info.mission = 1;
  r.info.level = 3;
  r.info.handling = 0xabcdu;
  r.info.completed = completed;
  r.info.seconds = seconds;
  r.info.stars = stars;
  r.ticks.assign(static_cast<std::size_t>(seconds / kTickSeconds), vehicle::DriveInput{});
  return r;
}

// Puts raw bytes on disk without going through writeRecording, so a test can plant a broken file.
// The folder is made first because an ofstream does not create one, and the temporary stream
// closes at the end of its statement, so the bytes are there on return.
void writeBytes(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST(ReplayFile, BetterRunRanksStarsThenCompletionThenTime) {
  struct Case {
    RunInfo candidate;
    RunInfo kept;
    bool better;
  };
  const auto info = [](bool completed, float seconds, int stars) {
    return run(completed, seconds, stars).info;
  };
  // Stars decide only when both runs have them: 60 s with 3 stars beats 20 s with 2, but 20 s with
  // 2 stars against 30 s with none (-1) goes by time. Completion outranks time, so a finished 90 s
  // beats an unfinished 10 s.
  const Case cases[] = {
      {info(true, 30, -1), info(true, 31, -1), true},
      {info(true, 31, -1), info(true, 30, -1), false},
      {info(true, 30, -1), info(true, 30, -1), false},  // a tie keeps the first
      {info(true, 90, -1), info(false, 10, -1), true},
      {info(false, 10, -1), info(true, 90, -1), false},
      {info(true, 60, 3), info(true, 20, 2), true},
      {info(true, 20, 2), info(true, 60, 3), false},
      {info(true, 20, 2), info(true, 30, 2), true},
      {info(true, 20, 2), info(true, 30, -1), true},  // a run without stars ranks by time
  };
  for (const Case& c : cases) {
    EXPECT_EQ(betterRun(c.candidate, c.kept), c.better)
        << c.candidate.stars << "/" << c.candidate.completed << "/" << c.candidate.seconds
        << " over " << c.kept.stars << "/" << c.kept.completed << "/" << c.kept.seconds;
  }
}

TEST(ReplayFile, KeepsOnlyTheBestRunOfALevel) {
  TempDir dir;
  const fs::path file = bestRunPath(dir.path(), 1, 3);
  EXPECT_EQ(file, dir.path() / "replays" / "m1_l3.qvr");
  // The unfinished 12 s run is kept because nothing is there yet; the finished 40 s run then
  // replaces it although it is longer, 45 s is refused and 33 s wins.
  EXPECT_TRUE(keepIfBest(dir.path(), run(false, 12.0f)));
  EXPECT_TRUE(keepIfBest(dir.path(), run(true, 40.0f)));
  EXPECT_FALSE(keepIfBest(dir.path(), run(true, 45.0f)));
  EXPECT_TRUE(keepIfBest(dir.path(), run(true, 33.0f)));
  const Loaded kept = loadRecording(file, 0xabcdu);
  ASSERT_TRUE(kept.recording.has_value()) << kept.message;
  EXPECT_EQ(kept.recording->info.seconds, 33.0f);
  EXPECT_EQ(kept.recording->ticks.size(), run(true, 33.0f).ticks.size());
  // The temporary name must be gone once the write is done. The path is copied before += because
  // that operator changes its left side.
  EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));
}

TEST(ReplayFile, AWriteCutOffLeavesThePreviousBest) {
  TempDir dir;
  const fs::path file = bestRunPath(dir.path(), 1, 3);
  ASSERT_EQ(writeRecording(file, run(true, 40.0f)), "");
  // The game killed halfway through writing a better run: only the temporary file has it.
  const std::string better = encode(run(true, 20.0f));
  // Half an encoded run under the temporary name must not affect loading, which reads only the
  // final name.
  writeBytes(fs::path(file) += ".tmp", better.substr(0, better.size() / 2));
  const Loaded kept = loadRecording(file);
  ASSERT_TRUE(kept.recording.has_value()) << kept.message;
  EXPECT_EQ(kept.recording->info.seconds, 40.0f);
  // The next finished run writes over the leftover.
  EXPECT_TRUE(keepIfBest(dir.path(), run(true, 25.0f)));
  EXPECT_EQ(loadRecording(file).recording->info.seconds, 25.0f);
}

// The damaged file is renamed rather than deleted, so its bytes can still be looked at. A 90 s run
// would lose to the 40 s one, so its being kept at the end shows that the damaged file no longer
// counts.
TEST(ReplayFile, DamagedFileIsSetAsideAndReadsAsNoRun) {
  TempDir dir;
  const fs::path file = bestRunPath(dir.path(), 1, 3);
  const std::string good = encode(run(true, 40.0f));
  writeBytes(file, good.substr(0, good.size() - 7));
  const Loaded loaded = loadRecording(file);
  EXPECT_FALSE(loaded.recording.has_value());
  EXPECT_NE(loaded.message.find("damaged"), std::string::npos) << loaded.message;
  EXPECT_FALSE(fs::exists(file));
  ASSERT_FALSE(loaded.setAside.empty());
  EXPECT_TRUE(fs::exists(loaded.setAside));
  EXPECT_NE(loaded.setAside.filename().string().find("m1_l3.qvr.corrupt-"), std::string::npos);
  // The level's next run becomes its best.
  EXPECT_TRUE(keepIfBest(dir.path(), run(true, 90.0f)));
}

TEST(ReplayFile, OtherFormatOrOtherCarIsRefusedAndLeftInPlace) {
  TempDir dir;
  const fs::path file = bestRunPath(dir.path(), 1, 3);
  std::string old = encode(run(true, 40.0f));
  // The version sits in byte 4 and has to be judged before any check that would call the changed
  // byte damage; otherwise a file from another format would be set aside instead of left in place.
  old[4] = 0;  // format 0
  writeBytes(file, old);
  Loaded loaded = loadRecording(file);
  EXPECT_FALSE(loaded.recording.has_value());
  EXPECT_NE(loaded.message.find("format 0"), std::string::npos) << loaded.message;
  EXPECT_TRUE(loaded.setAside.empty());
  EXPECT_TRUE(fs::exists(file));

  ASSERT_EQ(writeRecording(file, run(true, 40.0f)), "");
  // The file holds the fingerprint 0xabcd, so asking with 0x1234 is refused. The load with the
  // right value further down shows that the refusal left the file usable.
  loaded = loadRecording(file, 0x1234u);
  EXPECT_FALSE(loaded.recording.has_value());
  EXPECT_NE(loaded.message.find("another vehicle set"), std::string::npos) << loaded.message;
  EXPECT_TRUE(loadRecording(file, 0xabcdu).recording.has_value());
}

TEST(ReplayFile, MissingFileIsQuietlyNoRun) {
  TempDir dir;
  const Loaded loaded = loadRecording(bestRunPath(dir.path(), 2, 9));
  EXPECT_FALSE(loaded.recording.has_value());
  // An empty message tells a level never driven from a file that was refused, which carries a
  // reason.
  EXPECT_TRUE(loaded.message.empty());
}

}  // namespace
}  // namespace qv::replay
