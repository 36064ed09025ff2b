#pragma once
// The game process around one world for the app benchmarks, as GameApp builds it: the game's
// own services, headless (optionally drawing every frame into an offscreen window), with a data
// folder of its own. Process-wide state is cleared around it, so benchmark runs do not see each
// other.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/type_registry.h"

namespace qv::app {
class GameServices;
}
namespace qv::scene {
class World;
}

namespace qv::bench {

struct BenchGameSetup {
  std::string name = "game";  // in the data folder's name
  bool pictures = false;      // draw every frame with software GL
  int width = 1280;
  int height = 720;
  // Wait for scenes read in the background (a script's `load`); the player's game never waits.
  bool waitForBackgroundReads = false;
  // Take the walkable ground in after this many frames (the game's headless rules use 6, so
  // the same inputs give the same frames; 0 never waits); unset: the services' own choice.
  std::optional<int> takeNavBuildsAfterFrames;
};

class BenchGame {
 public:
  explicit BenchGame(const BenchGameSetup& setup);
  ~BenchGame();
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  // The first error of reading the scene list ("" when there was none).
  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] scene::World& world() { return *world_; }
  [[nodiscard]] app::GameServices& services() { return *services_; }

  // What the level selection and the garage leave behind before a mission loads.
  static void choose(int level, int vehicle, int mission = 1);
  // The first error of loading `scene` at once ("" when it loaded).
  std::string loadNow(const std::string& scene);

  // One frame as the game loop runs it. A drawn frame ends when its picture is finished, as on
  // a desktop where llvmpipe's swap copies the picture to the window; the offscreen buffer's
  // swap does not wait for the drawing threads, and a frame would be billed for earlier ones
  // (and their queued drawing counted as the game's memory).
  void frame(float seconds);

 private:
  std::filesystem::path dir_;
  scene::TypeRegistry registry_;
  std::unique_ptr<scene::World> world_;
  std::unique_ptr<app::GameServices> services_;
  std::string error_;
};

}  // namespace qv::bench
