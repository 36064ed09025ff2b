#pragma once
// Test helpers shared by the suites that build small scenes from JSON text.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/scene_blueprint.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace qv::testing {

// Loads a scene from JSON text into `world`; throws with the loader's first message on errors.
inline void loadSceneText(scene::World& world, const scene::TypeRegistry& registry,
                          const std::string& json) {
  const auto blueprint = scene::parseSceneBlueprint(std::filesystem::temp_directory_path(),
                                                    "scenes/Test.json", json, "Test");
  auto loaded = scene::instantiateScene(blueprint, registry, nullptr, &world);
  std::vector<std::string> errors = blueprint.errors;
  errors.insert(errors.end(), loaded.errors.begin(), loaded.errors.end());
  if (!errors.empty()) throw std::runtime_error(errors.front());
  world.adoptScene(std::move(loaded.roots));
}

inline scene::Node& nodeAt(const scene::World& world, const std::string& path) {
  scene::Node* n = world.find(path);
  if (!n) throw std::runtime_error("no node at " + path);
  return *n;
}

template <class T>
T& componentAt(const scene::World& world, const std::string& path) {
  T* c = nodeAt(world, path).getComponent<T>();
  if (!c) throw std::runtime_error("no such component on " + path);
  return *c;
}

}  // namespace qv::testing
