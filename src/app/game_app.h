#pragma once
// The game process: the world, its services, the start scene and the frame loop.

#include <filesystem>
#include <memory>

#include "app/asset_paths.h"
#include "app/frame_stats.h"
#include "app/options.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace qv::app {

class GameServices;

class GameApp {
 public:
  GameApp(Options options, const std::filesystem::path& executable);
  ~GameApp();

  // Runs until the game quits, the frames run out or the script ends; the exit code.
  int run();
  // One frame of the loop after the events were read: the UI, the world, the picture (swapped
  // to the window when there is one), timed for --frame-stats. A loop driven from outside
  // (a browser's) calls this once a frame after loadStartScene().
  void runFrame(double seconds);
  int loadStartScene();

 private:
  int runHeadless();
  int runWindowed();
  // One windowed frame (events, focus, then runFrame); false once the game should stop.
  bool windowedFrame();
  int finish(int code);
  int runReplay();

  Options options_;
  AssetPaths paths_;
  scene::TypeRegistry registry_;
  std::unique_ptr<scene::World> world_;
  std::unique_ptr<GameServices> services_;
  FrameStats frameStats_;
  std::filesystem::path throwawayData_;  // a replay's data folder, removed at the end
  struct WindowedLoop;
  std::unique_ptr<WindowedLoop> loop_;
};

// A fresh folder under the system's temporary folder; throws when none can be made.
std::filesystem::path makeThrowawayDataDir();

// Every component type of the platform and the game.
void registerAllComponents(scene::TypeRegistry& registry);

}  // namespace qv::app
