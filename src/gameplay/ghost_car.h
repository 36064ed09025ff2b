#pragma once
// GhostCar: with the "Ghost" setting on, a translucent copy of the player's car drives the
// level's best run beside the player, from the same start and on the same clock. It sits in the
// HUD beside the run recorder:
//   {"type": "GhostCar", "hud": ".."}
//
// - The best run is the level's kept recording (replays/m<mission>_l<level>.qvr), driven again
//   by the car it was driven with (its look and handling, whichever car the player drives now)
//   in a physics world of its own holding a copy of the scenery (GhostRun), `ticksPerFrame` ticks
//   each frame. No best run, a run whose car now handles otherwise (another
//   vehicle set), another format, a damaged file, or a run of another scene: no ghost.
// - Its brake and reverse lamps light as the recorded run's pedals and gear lit the car's.
// - It is drawn only: see-through meshes (blended, no shadow, no depth write) on nodes of its
//   own with no colliders, so nothing in the level (hurdles, the bay, the sensors, the judge,
//   traffic) ever meets it. It waits, unseen, for the ticks it has not driven yet.
// - It counts the level's physics ticks from the player's car being shown, so it stands still
//   while the game is paused, and it stops where its run ended.
// - A replay of the level shows no ghost.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/gameplay_access.h"
#include "gameplay/ghost_track.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene
namespace qv::vehicle {
class VehicleController;
}

namespace quorvale {

class GamePlayCanvasPanel;

class GhostCar : public qv::scene::Component {
 public:
  qv::scene::Ref<GamePlayCanvasPanel> hud;
  float opacity = 0.38f;                    // of every part of the copy
  qv::Color tint{0.78f, 0.9f, 1.0f, 1.0f};  // mixed half into each part's colour
  std::int32_t ticksPerFrame = 50;          // of re-simulation per frame (one second of run)

  // The run being driven, null before it starts or when there is none.
  [[nodiscard]] const GhostRun* run() const { return run_.get(); }
  // The ghost's own root node (null before it is made); shown while the ghost is drawn.
  [[nodiscard]] qv::scene::Node* ghostNode() const { return root_.getIfAlive(); }
  [[nodiscard]] bool visible() const;
  // Why there is no ghost ("" while there is one, or before the level starts).
  [[nodiscard]] const std::string& absence() const { return absence_; }
  // Physics ticks since the player's car was shown.
  [[nodiscard]] std::size_t ticks() const { return ticks_; }

  static void registerType(qv::scene::TypeRegistry& registry);
  void onEnabled() override;
  void onDisabled() override;
  void onFrame() override;
  void onDestroyed() override;

 private:
  void hook(qv::vehicle::VehicleController& car);
  void start(qv::vehicle::VehicleController& car);
  // The level's best run and the scene's car it was driven with; why not, when there is none.
  [[nodiscard]] std::string findRun(const GamePlayCanvasPanel& panel, qv::replay::Recording& out,
                                    const qv::vehicle::VehicleController*& driver) const;
  void build(const qv::vehicle::VehicleController& car);
  void copyParts(const qv::scene::Node& from, qv::scene::Node& to,
                 const qv::vehicle::VehicleController& car);
  void copyMeshes(const qv::scene::Node& from, qv::scene::Node& to, bool light) const;
  void simulate();
  void place();
  void stopCounting();

  int spawnSubscription_ = 0;
  int tickHook_ = 0;
  std::size_t ticks_ = 0;
  bool started_ = false;
  qv::scene::Ref<qv::vehicle::VehicleController> car_;
  std::unique_ptr<GhostRun> run_;
  qv::scene::Ref<qv::scene::Node> root_;
  std::vector<qv::scene::Ref<qv::scene::Node>> wheels_;  // front left, front right, rear l, r
  qv::scene::Ref<qv::scene::Node> brakeLights_;
  qv::scene::Ref<qv::scene::Node> reverseLights_;
  std::string absence_;
  SetupWarnings warnings_;
};

}  // namespace quorvale
