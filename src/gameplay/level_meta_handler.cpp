/*
 * Two small scene components: one hands itself to the game controller, the other makes a list of
 * nodes visible.
 */
#include "gameplay/level_meta_handler.h"

#include "core/game_controller.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"

namespace quorvale {

void Level_Meta_handler::onFirstFrame() {
  // The controller has one place for this, so with several handlers the last to reach its first
  // frame stays.
  Game_Controller::Instance().ref_level_meta_handler = this;
}

void Level_Meta_handler::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<Level_Meta_handler>("Level_Meta_handler")
      .field("ref_player", &Level_Meta_handler::ref_player)
      .field("level_time", &Level_Meta_handler::level_time)
      .field("ref_level_reward", &Level_Meta_handler::ref_level_reward)
      .field("ref_level_World", &Level_Meta_handler::ref_level_World);
}

void Scenemanager_handler::onCreated() {
  for (const auto& level : ref_total_levels) {
    // An empty entry or one whose node is gone is passed over, and the rest are still shown.
    if (auto* node = level.getIfAlive()) node->setShown(true);
  }
}

void Scenemanager_handler::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<Scenemanager_handler>("Scenemanager_handler")
      .field("ref_total_levels", &Scenemanager_handler::ref_total_levels);
}

}  // namespace quorvale
