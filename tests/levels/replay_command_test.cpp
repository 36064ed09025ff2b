// `quorvale --headless --replay FILE` on a run the autopilot parked: the replay ends where the
// run ended; an old-format file, a damaged one and one of another vehicle set are refused with
// a message (the damaged one moved aside), never replayed wrongly.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include "level_table.h"
#include "mission_drive.h"
#include "platform/replay/replay_file.h"
#include "shipped_plans.h"

namespace qv::levels {
namespace {

namespace fs = std::filesystem;

struct Ran {
  // Stays -1 when the pipe could not be opened or the process did not exit normally, which matches
  // neither the 0 nor the 3 the tests expect.
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

Ran runReplay(const fs::path& file, const char* dt = "0.02") {
  // `dt` is passed as text so that the program gets exactly the digits written in the test. Stderr
  // is merged into stdout because popen reads only the latter.
  const std::string command = std::string(QV_BUILD_DIR "/quorvale --headless --dt ") + dt +
                              " --replay '" + file.string() + "' 2>&1";
  Ran ran;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return ran;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) ran.output += buffer;
  // The output has been read to its end by now; pclose waits for the process and yields its wait
  // status, which has to be unpacked to get the exit code.
  const int status = pclose(pipe);
  ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

// One autopilot run, driven once, serves every test; they write it out or copy it and must not
// change it, or later tests would see the change.
class ReplayCommand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Index 1 is level 2 in both the plan and the countdown table.
    const levelgen::LevelPlan& level = shippedPlan(1).levels[1];
    run_ =
        new replay::Recording(driveMissionLevel(1, level, kCountdownSeconds[1] + 4.0f).recording);
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qv_replay_cmd_XXXXXX").string();
    // mkdtemp fills in the X's in place, so it needs the writable buffer of `pattern`, which
    // afterwards holds the real path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // A fatal failure here skips the test body, so no test goes on to write an empty run.
    ASSERT_FALSE(run_->ticks.empty()) << "the autopilot's run was not recorded";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path write(const replay::Recording& r) {
    fs::path file = dir_ / "m1_l2.qvr";
    EXPECT_EQ(replay::writeRecording(file, r), "");
    return file;
  }

  static replay::Recording* run_;
  fs::path dir_;
};

replay::Recording* ReplayCommand::run_ = nullptr;

// The physics steps at its fixed tick whatever the frame time, so a replay drawn at 60 frames a
// second ends where the run recorded at 50 did.
TEST_F(ReplayCommand, ReplayEndsWhereTheRunEnded) {
  const fs::path file = write(*run_);
  for (const char* dt : {"0.02", "0.0166667"}) {
    const Ran ran = runReplay(file, dt);
    ASSERT_EQ(ran.exitCode, 0) << ran.output;
    std::smatch m;
    // The match refers into `ran.output`, which must stay alive and unchanged while `m` is used.
    ASSERT_TRUE(std::regex_search(ran.output, m, std::regex("apart ([0-9.]+) mm"))) << ran.output;
    EXPECT_LT(std::stod(m[1]), 1.0) << "frame time " << dt << ": " << ran.output;
  }
}

TEST_F(ReplayCommand, UnplayableFilesAreRefused) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> spoil;
    const char* message;
    bool setAside;
  };
  // The order matters, as both cases share one folder: the damaged file leaves a ".corrupt-" entry
  // behind, which a later case with `setAside` false would find and fail on.
  const Case cases[] = {
      {"old format", [](std::string& b) { b[4] = 0; }, "replay format 0", false},
      {"damaged", [](std::string& b) { b.resize(b.size() / 2); }, "is damaged", true},
  };
  for (const Case& c : cases) {
    const fs::path file = write(*run_);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The same path is truncated and rewritten below. That temporary stream is flushed and closed
    // at the end of its statement, before the program opens the file.
    in.close();
    c.spoil(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const Ran ran = runReplay(file);
    EXPECT_EQ(ran.exitCode, 3) << c.what << ": " << ran.output;
    EXPECT_NE(ran.output.find(c.message), std::string::npos) << c.what << ": " << ran.output;
    EXPECT_EQ(fs::exists(file), !c.setAside) << c.what;
    bool aside = false;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      aside = aside || entry.path().filename().string().find(".corrupt-") != std::string::npos;
    }
    EXPECT_EQ(aside, c.setAside) << c.what;
  }
}

TEST_F(ReplayCommand, RunOfAnotherVehicleSetIsRefused) {
  replay::Recording other = *run_;
  // Flipping one bit guarantees a different value whatever the run recorded, and `other` is a
  // copy, so the shared run is untouched.
  other.info.handling ^= 1u;
  const Ran ran = runReplay(write(other));
  EXPECT_EQ(ran.exitCode, 3) << ran.output;
  EXPECT_NE(ran.output.find("another vehicle set"), std::string::npos) << ran.output;
  // "apart" belongs to the result line of a finished replay, so its absence shows that none was
  // reported.
  EXPECT_EQ(ran.output.find("apart"), std::string::npos) << "it was replayed anyway";
}

}  // namespace
}  // namespace qv::levels
