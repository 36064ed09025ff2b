// The result panels' Replay on mission 1's level 1, in the real scene with the real physics:
// the replayed car ends where the live run ended, whatever the controls did (2x, pause, skip,
// the pad pressed), the panel comes back with the same figures, and the replay changes nothing
// in the store or the best-run file, not even what the live run itself wrote.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/game_services.h"
#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "gameplay/change_camera.h"
#include "gameplay/replay_director.h"
#include "gameplay/replay_mode.h"
#include "gameplay/run_recorder.h"
#include "level_table.h"
#include "mission_drive.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/replay/replay_file.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/vehicle/chase_camera_component.h"
#include "shipped_plans.h"

namespace qv::levels {
namespace {

namespace fs = std::filesystem;
using quorvale::ReplayDirector;
using quorvale::ReplayMode;
using quorvale::RunRecorder;

constexpr int kLevel = 1;
constexpr float kPanelSettle = 3.0f;  // the panel shown and the game frozen, as a player taps

std::string fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "(no file)";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class T>
T* componentAt(scene::World& world, const char* path) {
  scene::Node* node = world.find(path);
  return node != nullptr ? node->getComponent<T>() : nullptr;
}

// What a replay must leave as it found it.
struct Kept {
  std::vector<prefs::PrefEntry> store;
  std::string bestRun;
  std::vector<quorvale::PanelText> panel;
  bool operator==(const Kept&) const = default;
};

struct Case {
  const char* what;
  int mission;  // mission 2's lots carry the status HUD too
  bool park;    // drive into the bay; otherwise stand until the countdown fails the level
  // The store without what the live run wrote (its unlock, its stars, its best run): a replay
  // that wrote any of it again would show.
  bool forgetWhatTheRunWrote;
  std::function<void(ReplayDirector&, app::GameServices&, int frame)> controls;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.what;
}

class ReplayView : public ::testing::TestWithParam<Case> {};

TEST_P(ReplayView, EndsWhereTheRunEndedAndLeavesEverythingAsItWas) {
  const Case& c = GetParam();
  MissionSession session(c.mission, kLevel);
  ASSERT_EQ(session.error(), "");
  scene::World& world = session.world();
  app::GameServices& services = session.services();
  const char* panelPath = c.park ? "/HUD/Complete" : "/HUD/Failed";
  const auto panelShown = [&] { return world.find(panelPath)->shownInHierarchy(); };

  if (c.park) {
    const DriveOutcome live =
        driveLoadedLevel(world, services, shippedPlan(c.mission).levels[kLevel - 1],
                         kCountdownSeconds[kLevel - 1] + 4.0f, [&] { session.frame(); });
    ASSERT_TRUE(live.completePanel) << live.error;
  } else {
    for (int i = 0; i < 40 * 50 && !panelShown(); ++i) session.frame();
    ASSERT_TRUE(panelShown());
  }
  for (int i = 0; i < static_cast<int>(kPanelSettle / MissionSession::kFrameSeconds); ++i) {
    session.frame();
  }
  ASSERT_NE(ReplayMode::lastRun(), nullptr) << "the run just played is not kept";
  const replay::Recording run = *ReplayMode::lastRun();

  prefs::PrefStore& store = services.prefs();
  const fs::path best = replay::bestRunPath(store.path().parent_path(), c.mission, kLevel);
  if (c.forgetWhatTheRunWrote) {
    store.erase("LevelsComplete1");
    store.erase(quorvale::keys::levelStarsKey(c.mission, kLevel));
    fs::remove(best);
  }
  const auto kept = [&] {
    return Kept{store.entries(), fileBytes(best), quorvale::panelTexts(*world.find(panelPath))};
  };
  const Kept before = kept();

  auto* director = componentAt<ReplayDirector>(world, "/HUD/Replay");
  ASSERT_NE(director, nullptr);
  const log::CaptureSink said;
  director->StartReplay();
  ASSERT_TRUE(ReplayMode::active());

  std::optional<glm::vec3> replayedTo;
  int frames = 0;
  const int most = static_cast<int>(run.ticks.size()) * 3 + 500;
  bool seenReplaying = false;
  for (; frames < most && !(seenReplaying && panelShown() && !ReplayMode::active()); ++frames) {
    session.frame();
    auto* replaying = componentAt<ReplayDirector>(world, "/HUD/Replay");
    if (replaying == nullptr || replaying->phase() == ReplayDirector::Phase::idle) continue;
    seenReplaying = true;
    EXPECT_TRUE(world.find("/HUD/Replay/Tag")->shownInHierarchy()) << "frame " << frames;
    EXPECT_FALSE(world.find("/HUD/Pad")->shownInHierarchy()) << "frame " << frames;
    if (c.controls) c.controls(*replaying, services, frames);
    if (auto* rec = world.findComponent<RunRecorder>(true); rec && rec->playedTo()) {
      replayedTo = rec->playedTo();
    }
  }
  ASSERT_TRUE(seenReplaying) << c.what;
  ASSERT_TRUE(panelShown()) << c.what << ": the panel did not come back";
  EXPECT_FALSE(world.find("/HUD/Replay/Tag")->shownInHierarchy()) << c.what;
  EXPECT_EQ(world.time().timeScale(), 0.0f) << c.what << ": the panel stands over a frozen game";
  ASSERT_TRUE(replayedTo.has_value()) << c.what;
  EXPECT_LT(glm::distance(*replayedTo, run.info.endPosition) * 1000.0f, 1.0f) << c.what;
  EXPECT_TRUE(kept() == before) << c.what
                                << ": the replay changed the store, the best run or "
                                   "the panel's figures";
  for (const char* request : {"ads: interstitial", "ads: rewarded", "Reward Given"}) {
    EXPECT_FALSE(said.contains(request)) << c.what << ": " << request << " while replaying";
  }
  ASSERT_NE(ReplayMode::lastRun(), nullptr);
  EXPECT_EQ(replay::encode(*ReplayMode::lastRun()), replay::encode(run))
      << c.what << ": the replay became the last run";
  // The camera button switches views on the panel as it did before the replay.
  auto* cameraButton = componentAt<quorvale::ChangeCamera>(world, "/HUD/CameraButton");
  ASSERT_NE(cameraButton, nullptr);
  auto* camera = vehicle::ChaseCameraComponent::current(world);
  ASSERT_NE(camera, nullptr) << c.what << ": no chase camera films after the replay";
  const glm::vec3 eyeBefore = camera->pose().position;
  cameraButton->CameraChange();
  for (int i = 0; i < 30; ++i) session.frame();
  EXPECT_EQ(camera->view(), vehicle::CameraView::topDown) << c.what;
  EXPECT_GT(glm::distance(camera->pose().position, eyeBefore), 1.0f)
      << c.what << ": the camera button did not move the camera";
  if (c.what == std::string("parked, skipped")) {
    EXPECT_LT(frames, static_cast<int>(run.ticks.size()) / 4) << "skipping drew the whole run";
  }
}

void pressPadKeys(ReplayDirector&, app::GameServices& services, int frame) {
  // A player pressing the pad during the replay: the recording drives, not the pad.
  if (frame == 5) {
    services.scriptKey("Up", true);
    services.scriptKey("Left", true);
  }
}

void doubleSpeedAndPause(ReplayDirector& d, app::GameServices&, int frame) {
  if (frame == 20) d.ToggleSpeed();
  if (frame == 120) d.PauseResume();
  if (frame == 160) d.PauseResume();
}

void skipEarly(ReplayDirector& d, app::GameServices&, int frame) {
  if (frame == 30) d.SkipToEnd();
}

INSTANTIATE_TEST_SUITE_P(
    Level1, ReplayView,
    ::testing::Values(Case{"parked, watched with the pad pressed", 1, true, false, pressPadKeys},
                      Case{"parked, at 2x with a pause", 1, true, true, doubleSpeedAndPause},
                      Case{"parked, skipped", 1, true, true, skipEarly},
                      Case{"failed, watched to the end", 1, false, false, nullptr},
                      Case{"mission 2 parked, watched", 2, true, true, nullptr}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::to_string(param.index); });

}  // namespace
}  // namespace qv::levels
