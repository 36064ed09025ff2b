// quorvale --headless --replay FILE: a recorded run fed to its car in a fresh mission scene,
// frame by frame with the real physics, in a data folder of its own so no save changes.

#include <fmt/format.h>
#include <stdlib.h>

#include <cstdio>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "app/game_app.h"
#include "core/game_controller.h"
#include "gameplay/run_recorder.h"
#include "platform/replay/replay_file.h"
#include "platform/scene/scene_manager.h"

namespace qv::app {
namespace {

// Exit code for a recording that cannot be loaded or that the recorder refuses, kept apart from 2
// for a scene that fails to set up and 1 for a replay that falls short.
constexpr int kRefused = 3;

}  // namespace

// mkdtemp replaces the six X characters in place and creates the folder, so the pattern must be a
// writable string and holds the real path afterwards.
std::filesystem::path makeThrowawayDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qv_replay_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a data folder for the replay");
  }
  return pattern;
}

int GameApp::runReplay() {
  const replay::Loaded loaded = replay::loadRecording(options_.replay);
  if (!loaded.recording) {
    // An empty message is taken to mean that the file is absent. The formatted temporary lives
    // until fprintf returns, so its c_str stays valid.
    std::fprintf(stderr, "quorvale: %s\n",
                 loaded.message.empty() ? fmt::format("no replay file {}", options_.replay).c_str()
                                        : loaded.message.c_str());
    return kRefused;
  }
  const replay::Recording& rec = *loaded.recording;
  auto& controller = quorvale::Game_Controller::Instance();
  // The recorded selection is in place before the scene loads, so code that runs during loading
  // already sees it.
  controller.selected_Mission = rec.info.mission;
  controller.selected_Level = rec.info.level;
  controller.selected_vechicle = rec.info.vehicle;
  auto& scenes = world_->scenes();
  auto errors = scenes.readSceneList();
  if (errors.empty()) errors = scenes.loadNow(rec.info.scene);
  for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!errors.empty()) return 2;
  auto* recorder = world_->findComponent<quorvale::RunRecorder>(true);
  if (recorder == nullptr) {
    std::fprintf(stderr, "quorvale: %s has no RunRecorder\n", rec.info.scene.c_str());
    return 2;
  }
  recorder->play(rec);
  // The recording's ticks, plus time for the scene to set the level up.
  const double most = static_cast<double>(rec.ticks.size()) * replay::kTickSeconds + 10.0;
  // The limit counts simulated seconds, not real ones: at a dt of 1/60 the 10 spare seconds are
  // about 600 frames. A refusal or the last tick ends the loop sooner.
  for (double t = 0.0; t < most && !recorder->playedTo() && recorder->refusal().empty();
       t += options_.dt) {
    runFrame(options_.dt);
  }
  if (!recorder->refusal().empty()) {
    std::fprintf(stderr, "quorvale: %s\n", recorder->refusal().c_str());
    return kRefused;
  }
  if (!recorder->playedTo()) {
    std::fprintf(stderr, "quorvale: the replay never reached its last tick\n");
    return 1;
  }
  // The dereference relies on the check just above. The distance is only reported: a gap of 0.0025
  // prints as 2.500 mm, and the result is 0 however far apart the ends are.
  const glm::vec3 end = *recorder->playedTo();
  const glm::vec3 live = rec.info.endPosition;
  std::printf(
      "replay of mission %d level %d, vehicle %d: %zu ticks (%.2f s), %s\n"
      "ended at %.4f %.4f %.4f; the recorded run ended at %.4f %.4f %.4f; apart %.3f mm\n",
      rec.info.mission, rec.info.level, rec.info.vehicle, rec.ticks.size(), rec.info.seconds,
      rec.info.completed ? "completed" : "not completed", end.x, end.y, end.z, live.x, live.y,
      live.z, glm::distance(end, live) * 1000.0f);
  return 0;
}

}  // namespace qv::app
