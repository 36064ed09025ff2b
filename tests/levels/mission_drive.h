#pragma once
// One level of a mission scene played by the autopilot the way a player plays it: the game's
// own services, the mission scene loaded with the level and vehicle chosen as the selection
// screens choose them, and the route driven by holding the keys that press the pad's buttons
// (the default mobile controls), frame by frame, with the real physics.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "levelgen/level_plan.h"
#include "platform/replay/replay_format.h"

namespace qv::app {
class GameServices;
}
namespace qv::scene {
class TypeRegistry;
class World;
}  // namespace qv::scene

namespace qv::levels {

struct DriveOutcome {
  bool completePanel = false;  // the level-complete panel was shown
  bool failedPanel = false;
  float parkedAt = -1.0f;  // game seconds from the first frame to the completion signal
  int hurdleHits = 0;
  int coinsBefore = 0;
  int coinsAfter = 0;
  bool routeDone = false;
  float health = 1.0f;         // the status HUD's health bar at the end, where the scene has one
  int cameraInsideFrames = 0;  // frames whose camera eye was inside a solid collider
  std::string cameraInside;    // the first of them, described
  bool linesLit = false;       // the bay's lines were green when the outcome panel showed
  // Where the car stood then, in the bay's frame: its centre's offset across and along the
  // bay, metres, and its heading off the bay's axis (either way round), degrees.
  float offsetAcross = 0.0f;
  float offsetAlong = 0.0f;
  float skewDeg = 0.0f;
  std::string error;            // set when the scene could not be played at all
  replay::Recording recording;  // the run as the game recorded it (no ticks: none was finished)
  bool bestRunKept = false;     // the data folder holds a readable best run of the level
};

struct ReplayOutcome {
  std::optional<glm::vec3> endPosition;  // where the car stood after the last recorded tick
  int frames = 0;
  std::string error;
};

// The game process around one mission scene: services, world and the scene loaded for a level
// and vehicle 0 (or the one QV_LEVEL_VEHICLE names), as the selection screens leave them.
// Process-wide state is cleared before and after, so sessions in one test binary do not see each
// other.
class MissionSession {
 public:
  // `pictures` draws every frame into a picture of `size`.
  MissionSession(int mission, int level, bool pictures = false, glm::ivec2 size = {1280, 720});
  ~MissionSession();
  MissionSession(const MissionSession&) = delete;
  MissionSession& operator=(const MissionSession&) = delete;

  // Empty when the scene loaded.
  [[nodiscard]] const std::string& error() const { return error_; }
  void frame();
  [[nodiscard]] scene::World& world() { return *world_; }
  [[nodiscard]] app::GameServices& services() { return *services_; }
  static constexpr float kFrameSeconds = 0.02f;  // one physics tick a frame

 private:
  struct Folder;
  std::unique_ptr<Folder> folder_;
  std::unique_ptr<scene::TypeRegistry> registry_;
  std::unique_ptr<scene::World> world_;
  std::unique_ptr<app::GameServices> services_;
  std::string error_;
};

// Plays `level` of mission `mission` (1-based) with the session's vehicle for at most `seconds` of
// game time; stops early once the outcome panel is shown.
DriveOutcome driveMissionLevel(int mission, const levelgen::LevelPlan& level, float seconds);

// Plays `recording` back in a fresh session of its level and vehicle, for at most `seconds`.
ReplayOutcome replayInFreshScene(const replay::Recording& recording, float seconds);

// The same in a world whose mission scene is already loaded (a play-through that came through
// the menus); `frame` runs one frame of the game.
DriveOutcome driveLoadedLevel(scene::World& world, app::GameServices& services,
                              const levelgen::LevelPlan& level, float seconds,
                              const std::function<void()>& frame, const char* picturesDir = nullptr,
                              int mission = 0);

}  // namespace qv::levels
