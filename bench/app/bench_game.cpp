/*
 * Sets up a whole game in one object: a world, the services built on it and a temporary data
 * folder, all torn down together. The constructor doesn't throw on a bad scene list but keeps the
 * first error, so callers check error() before loadNow(). After that, each frame() steps services
 * and world once.
 */
#include "app/bench_game.h"

#include <epoxy/gl.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "app/asset_paths.h"
#include "app/game_app.h"
#include "app/game_services.h"
#include "core/game_controller.h"
#include "core/process_statics.h"
#include "platform/nav/navigation_system.h"
#include "platform/render/window.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace qv::bench {

BenchGame::BenchGame(const BenchGameSetup& setup) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  quorvale::resetProcessStatics();
  // Process 4242 with the name "game" gets qv_bench_game_4242, so parallel processes keep apart.
  dir_ = std::filesystem::temp_directory_path() /
         ("qv_bench_" + setup.name + "_" + std::to_string(getpid()));
  app::Options options;
  options.headless = true;
  options.dataDir = (dir_ / "data").string();
  options.width = setup.width;
  options.height = setup.height;
  if (setup.pictures) options.screenshot = (dir_ / "unused.png").string();  // asks for a renderer
  const app::AssetPaths paths = app::findAssetPaths("", QV_BUILD_DIR "/quorvale");
  app::registerAllComponents(registry_);
  world_ = std::make_unique<scene::World>(&registry_);
  services_ = std::make_unique<app::GameServices>(options, paths, *world_);
  app::useAssetPaths(world_->scenes(), paths);
  world_->scenes().setWaitForBackgroundReads(setup.waitForBackgroundReads);
  // Tests whether a value was given, not the value itself: 0 is passed on too.
  if (setup.takeNavBuildsAfterFrames) {
    world_->service<nav::NavigationSystem>()->setTakeBuildsAfterFrames(
        *setup.takeNavBuildsAfterFrames);
  }
  if (const auto errors = world_->scenes().readSceneList(); !errors.empty()) {
    error_ = errors.front();
  }
}

BenchGame::~BenchGame() {
  // Nodes go while the services still exist, and the services before the world they were built on.
  world_->destroyAllNodes();
  services_.reset();
  world_.reset();
  quorvale::resetProcessStatics();
  // With an error_code a failed removal doesn't throw, which in a destructor would end the
  // process.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void BenchGame::choose(int level, int vehicle, int mission) {
  auto& controller = quorvale::Game_Controller::Instance();
  controller.selected_Mission = mission;
  controller.selected_Level = level;
  controller.selected_vechicle = vehicle;
}

std::string BenchGame::loadNow(const std::string& scene) {
  const auto errors = world_->scenes().loadNow(scene);
  return errors.empty() ? std::string() : errors.front();
}

void BenchGame::frame(float seconds) {
  services_->beginFrame();
  world_->frame(seconds);
  services_->endFrame(seconds);
  // glFinish needs a GL context, so frames without a window skip it.
  if (render::Window* window = services_->window()) {
    window->swapBuffers();
    glFinish();
  }
}

}  // namespace qv::bench
