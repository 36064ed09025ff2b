#pragma once
// Turns a checked blueprint into a detached tree of nodes with their components constructed
// and their fields set, references resolved. Nothing is attached to the world and no step
// has run, so a tree with errors is simply thrown away. Main thread only: constructing a
// component may touch game state.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/field_context.h"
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

// The same work a piece at a time, so a big scene can be built over several frames while the
// current one goes on: nodes in the order instantiateScene makes them (a node's children and
// their components before its own components), then the references. The blueprint, registry,
// catalog and world must outlive the builder; the builder stays where it was made.
class SceneBuilder {
 public:
  SceneBuilder(const SceneBlueprint& blueprint, const TypeRegistry& registry,
               const AssetCatalog* assets, const World* world);
  SceneBuilder(const SceneBuilder&) = delete;
  SceneBuilder& operator=(const SceneBuilder&) = delete;

  // Works until `stop()` says so (asked between pieces, after at least one) or the scene is
  // complete; true once it is.
  bool advance(const std::function<bool()>& stop);
  // The finished scene (errors and all); only once advance returned true.
  InstantiatedScene take();

 private:
  struct Open {
    const NodeBlueprint* blueprint;
    std::unique_ptr<Node> node;
    std::size_t nextChild = 0;
  };
  void open(const NodeBlueprint& blueprint);
  // One piece: a node opened or finished, or a few references resolved.
  void step();
  void finish(Open& top);
  void addComponent(Node& node, const ComponentBlueprint& bp);
  void readLayer(Component& component, const struct ComponentTypeInfo& info,
                 const ComponentLayer& layer);

  const SceneBlueprint& blueprint_;
  const TypeRegistry& registry_;
  const World* world_;
  InstantiatedScene out_;
  FieldContext ctx_;
  std::vector<Open> open_;
  std::size_t nextRoot_ = 0;
  bool nodesDone_ = false;
  bool done_ = false;
};

// Path lookup among a list of roots: "/Root/Child".
Node* findInRoots(const std::vector<std::unique_ptr<Node>>& roots, std::string_view path);

}  // namespace qv::scene
