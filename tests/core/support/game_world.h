#pragma once
// A small game process for tests: a fresh preference store in its own folder, a type registry
// with the core components (and whatever else the test registers), a world with the store as
// a service, and scene files written into a private asset folder. The process-wide statics of
// the game are cleared before and after, so each case starts like a fresh launch.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/process_statics.h"
#include "core/register_core.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace quorvale::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_game_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class GameWorld {
 public:
  // `registerMore` adds the types of the layers under test to the registry.
  explicit GameWorld(const std::function<void(qv::scene::TypeRegistry&)>& registerMore = {}) {
    resetProcessStatics();
    registerCoreComponents(registry);
    if (registerMore) registerMore(registry);
    std::filesystem::create_directories(folder.path() / "assets" / "scenes");
    prefs =
        std::make_unique<qv::prefs::PrefStore>(qv::prefs::PrefStore::open(folder.path() / "data"));
    world = std::make_unique<qv::scene::World>(&registry);
    world->setService<qv::prefs::PrefStore>(prefs.get());
    world->scenes().setAssetRoot(folder.path() / "assets");
  }
  ~GameWorld() {
    world.reset();
    resetProcessStatics();
  }
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  void writeScene(const std::string& name, const std::string& json) const {
    std::ofstream(folder.path() / "assets" / "scenes" / (name + ".json")) << json;
  }
  // Loads at once, as the app does at start-up; throws with the loader's messages on errors.
  void loadScene(const std::string& name) const {
    const std::vector<std::string> errors = world->scenes().loadNow(name);
    if (!errors.empty()) throw std::runtime_error("scene " + name + ": " + errors.front());
  }
  void frame(float seconds = 0.02f) const { world->frame(seconds); }
  void frames(int count, float seconds = 0.02f) const {
    for (int i = 0; i < count; ++i) world->frame(seconds);
  }

  qv::scene::TypeRegistry registry;
  TempFolder folder;
  std::unique_ptr<qv::prefs::PrefStore> prefs;
  std::unique_ptr<qv::scene::World> world;
};

}  // namespace quorvale::testing
