#pragma once
// Turns a checked blueprint into a detached tree of nodes with their components constructed
// and their fields set, references resolved. Nothing is attached to the world and no step
// has run, so a tree with errors is simply thrown away. Main thread only: constructing a
// component may touch game state.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/scene_blueprint.h"
#include "platform/scene/value_types.h"

namespace qv::scene {

class TypeRegistry;
class World;

struct InstantiatedScene {
  std::vector<std::unique_ptr<Node>> roots;
  std::vector<std::string> errors;
  [[nodiscard]] bool ok() const { return errors.empty(); }
};

// Absolute paths resolve among the new roots first, then among the world's surviving roots.
InstantiatedScene instantiateScene(const SceneBlueprint& blueprint, const TypeRegistry& registry,
                                   const AssetCatalog* assets, const World* world);

// Path lookup among a list of roots: "/Root/Child".
Node* findInRoots(const std::vector<std::unique_ptr<Node>>& roots, std::string_view path);

}  // namespace qv::scene
