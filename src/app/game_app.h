#pragma once
// The game process: the world, its services, the start scene and the frame loop.

#include <filesystem>
#include <memory>

#include "app/asset_paths.h"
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

private:
  int loadStartScene();
  int runHeadless();
  int runWindowed();
  void headlessFrame();

  Options options_;
  AssetPaths paths_;
  scene::TypeRegistry registry_;
  std::unique_ptr<scene::World> world_;
  std::unique_ptr<GameServices> services_;
};

// Every component type of the platform and the game.
void registerAllComponents(scene::TypeRegistry& registry);

}  // namespace qv::app
