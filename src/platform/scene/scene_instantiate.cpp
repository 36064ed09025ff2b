/*
 * Builds nodes and components from a blueprint in small steps that can be spread over frames.
 * SceneBuilder walks the tree depth first with its own stack, open_, in place of recursion, so its
 * position survives from one advance() to the next. A node is made when opened, gets its children,
 * then its components, and goes to its parent or the roots. References are resolved once the nodes
 * exist. take() gives the result after advance() returns true; instantiateScene() does it all in
 * one call.
 */
#include "platform/scene/scene_instantiate.h"

#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace qv::scene {

// With two roots of one name, the search goes on to the second when the first lacks the rest of
// the path.
Node* findInRoots(const std::vector<std::unique_ptr<Node>>& roots, std::string_view path) {
  if (path.empty() || path.front() != '/') return nullptr;
  path.remove_prefix(1);
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& root : roots) {
    if (root->destroying() || root->name() != rootName) continue;
    if (slash == std::string_view::npos) return root.get();
    if (Node* found = root->findDescendant(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

SceneBuilder::SceneBuilder(const SceneBlueprint& blueprint, const TypeRegistry& registry,
                           const AssetCatalog* assets, const World* world)
    : blueprint_(blueprint),
      registry_(registry),
      world_(world),
      ctx_(
          blueprint.file, &out_.errors,
          [this](std::string_view path, Node* owner) -> Node* {
            if (!path.empty() && path.front() == '/') {
              if (Node* n = findInRoots(out_.roots, path)) return n;
              if (!world_) return nullptr;
              Node* n = world_->find(path);
              // The current scene's other nodes are unloaded before this tree goes in, so a
              // reference to one would not last.
              return (n && n->survivesLoads()) ? n : nullptr;
            }
            return owner ? owner->findDescendant(path) : nullptr;
          },
          assets) {
  out_.errors = blueprint.errors;
  ctx_.setRegistry(&registry);
  // A blueprint with errors is finished from the start: no node is made and take() gives just the
  // errors.
  nodesDone_ = done_ = !blueprint.ok();
}

bool SceneBuilder::advance(const std::function<bool()>& stop) {
  // The clock is read every few nodes: one node is a few microseconds.
  constexpr int kStepsBetweenLooks = 16;
  for (int steps = 0; !nodesDone_; ++steps) {
    // `steps` starts over in each call, so a call takes 16 steps before it first asks.
    if (steps > 0 && steps % kStepsBetweenLooks == 0 && stop()) return false;
    step();
  }
  if (done_) return true;
  if (!ctx_.runDeferred(stop)) return false;
  if (!out_.ok()) out_.roots.clear();
  done_ = true;
  return true;
}

InstantiatedScene SceneBuilder::take() {
  return std::move(out_);
}

// Root A with children B and C: open A, open B, finish B, open C, finish C, finish A; a seventh
// step finds no more roots.
void SceneBuilder::step() {
  if (open_.empty()) {
    if (nextRoot_ < blueprint_.roots.size()) {
      open(blueprint_.roots[nextRoot_++]);
    } else {
      nodesDone_ = true;
    }
    return;
  }
  Open& top = open_.back();
  if (top.nextChild < top.blueprint->children.size()) {
    // The index moves on before open() pushes to open_, which can move the elements and leave
    // `top` dangling.
    open(top.blueprint->children[top.nextChild++]);
    return;
  }
  finish(top);
}

void SceneBuilder::open(const NodeBlueprint& bp) {
  auto node = std::make_unique<Node>(bp.name);
  node->setTag(bp.tag);
  node->setShown(bp.shown);
  node->setLocalPosition(bp.position);
  node->setLocalRotation(bp.rotation);
  node->setLocalScale(bp.scale);
  if (bp.survivesLoads) node->markSurvivesLoads();
  open_.push_back({&bp, std::move(node)});
}

// A node's components come after all of its children are made, as they always have.
void SceneBuilder::finish(Open& top) {
  for (const auto& component : top.blueprint->components) addComponent(*top.node, component);
  // Taken out first, because pop_back destroys `top`; after that, back() is the parent.
  std::unique_ptr<Node> node = std::move(top.node);
  open_.pop_back();
  if (open_.empty()) {
    out_.roots.push_back(std::move(node));
  } else {
    open_.back().node->adoptChild(std::move(node));
  }
}

void SceneBuilder::addComponent(Node& node, const ComponentBlueprint& bp) {
  auto component = registry_.create(bp.type);
  const Origin& first = bp.layers.front().origin;
  if (!component) {
    out_.errors.push_back(first.file + ": " + first.pointer + "/type: unknown component " +
                          bp.type);
    return;
  }
  const ComponentTypeInfo& info = *registry_.find(bp.type);
  component->setEnabled(bp.enabled);
  Component& ref = node.attachComponent(std::move(component));
  // Relative paths in fields start from the owner, so it is set before the layers are read.
  ctx_.setOwner(&node);
  // Read in order, so an override's value is set after the prefab's.
  for (const auto& layer : bp.layers) readLayer(ref, info, layer);
}

void SceneBuilder::readLayer(Component& component, const ComponentTypeInfo& info,
                             const ComponentLayer& layer) {
  ctx_.setFile(layer.origin.file);
  for (const auto& [key, value] : layer.fields->items()) {
    if (key == "type" || key == "enabled" || key == "comment") continue;
    ctx_.setPointer(layer.origin.pointer + "/" + escapePointerToken(key));
    const FieldInfo* field = info.field(key);
    if (!field) {
      ctx_.error("unknown field " + key + " of " + info.name);
      continue;
    }
    field->read(component, value, ctx_);
  }
}

InstantiatedScene instantiateScene(const SceneBlueprint& blueprint, const TypeRegistry& registry,
                                   const AssetCatalog* assets, const World* world) {
  SceneBuilder builder(blueprint, registry, assets, world);
  builder.advance([] { return false; });
  return builder.take();
}

}  // namespace qv::scene
