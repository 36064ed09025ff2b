#pragma once
// Level_Meta_handler: a level's data as set up in the scene. It registers itself with the game
// controller before its first frame; no code reads its fields.
//
// Scenemanager_handler: shows every node of its list, in order, when it is created (a scene
// that wants all its level nodes visible, such as an overview).

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene

namespace quorvale {

class Level_Meta_handler : public qv::scene::Component {
 public:
  qv::scene::Ref<qv::scene::Node> ref_player;
  float level_time = 0.0f;
  std::int32_t ref_level_reward = 0;
  qv::scene::Ref<qv::scene::Node> ref_level_World;

  static void registerType(qv::scene::TypeRegistry& registry);
  void onFirstFrame() override;
};

class Scenemanager_handler : public qv::scene::Component {
 public:
  std::vector<qv::scene::Ref<qv::scene::Node>> ref_total_levels;

  static void registerType(qv::scene::TypeRegistry& registry);
  void onCreated() override;
};

}  // namespace quorvale
