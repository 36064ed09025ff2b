/*
 * Waits, starts a background load and watches it until it is done. The first frame schedules
 * startnextScene(), which picks the target and stores the job; onFrame() then polls that job. A
 * failure sets lastLoadFailed_ and hides the screen, and onEnabled() uses that flag to schedule
 * another attempt.
 */
#include "menus/loading_scene.h"

#include "core/game_controller.h"
#include "platform/log/log.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace quorvale {

void loadingScene::onFirstFrame() {
  schedule("startnextScene", kDelaySeconds);
}

void loadingScene::onEnabled() {
  // On the first show the flag is still false, so onFirstFrame() alone schedules the load and it
  // is not started twice.
  if (!lastLoadFailed_) return;
  lastLoadFailed_ = false;
  schedule("startnextScene", kDelaySeconds);
}

void loadingScene::onFrame() {
  // The screen hides the scene behind it: no need to draw that while the next one loads.
  if (auto* render = world().service<qv::render::RenderSystem>()) render->coverWorldThisFrame();
  if (!job_ || !job_->done()) return;
  const bool failed = job_->failed();
  // Result and name are read out before the reset, since the job may go away with this reference.
  // Dropping it also means one finished job is handled once.
  const std::string name = job_->sceneName();
  job_.reset();
  if (!failed) return;
  qv::log::errorf("{}: {} could not be loaded; back to the screen underneath", describe(), name);
  lastLoadFailed_ = true;
  node().setShown(false);
}

std::string loadingScene::targetScene() const {
  if (isGamePlay) return next_Scene;
  const std::int32_t mission = Game_Controller::Instance().selected_Mission;
  // With five scenes, missions 1 to 5 are valid. Mission 0 would otherwise index entry -1.
  if (mission < 1 || static_cast<std::size_t>(mission) > ref_sceneList.size()) {
    qv::log::errorf("{}: mission {} has no scene; the list names {}", describe(), mission,
                    ref_sceneList.size());
    return {};
  }
  return ref_sceneList[static_cast<std::size_t>(mission - 1)];
}

void loadingScene::startnextScene() {
  const std::string target = targetScene();
  if (target.empty()) {
    qv::log::errorf("{}: there is no scene to load", describe());
    return;
  }
  qv::log::infof("{}: loading {}", describe(), target);
  job_ = world().scenes().loadInBackground(target);
}

void loadingScene::registerType(qv::scene::TypeRegistry& registry) {
  using T = loadingScene;
  registry.add<T>("loadingScene")
      .field("isGamePlay", &T::isGamePlay)
      .field("next_Scene", &T::next_Scene)
      .field("ref_sceneList", &T::ref_sceneList)
      .field("ref_selectSceneType", &T::ref_selectSceneType)
      .operation("startnextScene", &T::startnextScene);
}

}  // namespace quorvale
