#pragma once
// RunRecorder: keeps every level run as the inputs the player's car received, tick by tick,
// and writes the level's best run to the data folder (replays/m<mission>_l<level>.qvr) once
// the level's outcome is decided (in a mission scene; a test lot's runs are only kept here). It
// sits in the HUD beside the level controller:
//   {"type": "RunRecorder", "hud": ".."}
//
// - The recording starts with the first physics tick after the player's car is shown (the
//   level setup showing the chosen car) and ends when the outcome is decided.
// - play(recording) before the first tick turns this run into a replay: the recording is fed
//   to the car in place of the pad, and nothing is recorded or written. A recording made with
//   other handling than the car shown is refused (refusal() says why) and the car stands.
// - Every finished run is also kept in memory as the last run (ReplayMode), for the result
//   panels' "Replay"; a live run forgets the last one when its recorder starts.
// - Which run is the best is replay::betterRun over runScore(): more stars, then the shorter
//   time.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "gameplay/gameplay_access.h"
#include "platform/replay/input_taps.h"
#include "platform/replay/replay_format.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class TypeRegistry;
}
namespace qv::vehicle {
class VehicleController;
}

namespace quorvale {

class GamePlayCanvasPanel;

class RunRecorder : public qv::scene::Component {
 public:
  qv::scene::Ref<GamePlayCanvasPanel> hud;

  // Feeds `recording` to the player's car instead of recording this run.
  void play(qv::replay::Recording recording);
  [[nodiscard]] bool playing() const { return replaying_; }
  [[nodiscard]] const std::string& refusal() const { return refusal_; }
  // The car's ground spot once every recorded tick has been replayed.
  [[nodiscard]] std::optional<glm::vec3> playedTo() const { return playedTo_; }
  // How far the replay has come: recorded ticks given to the car, of how many.
  [[nodiscard]] std::size_t ticksPlayed() const { return feed_ ? feed_->given() : 0; }
  [[nodiscard]] std::size_t ticksToPlay() const { return playedTicks_.size(); }

  // The finished recording of this run (empty ticks until the outcome is decided).
  [[nodiscard]] const qv::replay::Recording& recording() const { return finished_; }
  [[nodiscard]] bool finished() const { return done_; }

  static void registerType(qv::scene::TypeRegistry& registry);
  void onEnabled() override;
  void onDisabled() override;
  void onFrame() override;

 private:
  void hook(qv::vehicle::VehicleController& car);
  void startFeed();
  void checkHandling(const qv::vehicle::VehicleController& car);
  void tap(qv::vehicle::DriveInput& input);
  void finish(const GamePlayCanvasPanel& hud);
  [[nodiscard]] glm::vec3 carSpot() const;

  int spawnSubscription_ = 0;
  qv::scene::Ref<qv::vehicle::VehicleController> car_;
  qv::replay::TickRecorder recorder_;
  std::vector<qv::vehicle::DriveInput> playedTicks_;
  std::optional<qv::replay::TickFeed> feed_;
  std::optional<glm::vec3> playedTo_;
  qv::replay::Recording finished_;
  qv::replay::RunInfo playedInfo_;
  bool done_ = false;
  bool replaying_ = false;
  std::string refusal_;
  SetupWarnings warnings_;
};

// The figures a run is ranked by: completed, its stars (the complete panel's, 0 for a failed
// run) and its seconds.
qv::replay::RunInfo runScore(const GamePlayCanvasPanel& hud, std::int32_t level, float seconds);

}  // namespace quorvale
