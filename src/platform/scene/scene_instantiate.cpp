#include "platform/scene/scene_instantiate.h"

#include "platform/scene/field_context.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace qv::scene {
namespace {

class Instantiator {
 public:
  Instantiator(const TypeRegistry& registry, FieldContext& ctx, std::vector<std::string>& errors)
      : registry_(registry), ctx_(ctx), errors_(errors) {}

  std::unique_ptr<Node> build(const NodeBlueprint& bp) {
    auto node = std::make_unique<Node>(bp.name);
    node->setTag(bp.tag);
    node->setShown(bp.shown);
    node->setLocalPosition(bp.position);
    node->setLocalRotation(bp.rotation);
    node->setLocalScale(bp.scale);
    if (bp.survivesLoads) node->markSurvivesLoads();
    for (const auto& child : bp.children) node->adoptChild(build(child));
    for (const auto& component : bp.components) addComponent(*node, component);
    return node;
  }

 private:
  void addComponent(Node& node, const ComponentBlueprint& bp) {
    auto component = registry_.create(bp.type);
    const Origin& first = bp.layers.front().origin;
    if (!component) {
      errors_.push_back(first.file + ": " + first.pointer + "/type: unknown component " + bp.type);
      return;
    }
    const ComponentTypeInfo& info = *registry_.find(bp.type);
    component->setEnabled(bp.enabled);
    Component& ref = node.attachComponent(std::move(component));
    ctx_.setOwner(&node);
    for (const auto& layer : bp.layers) readLayer(ref, info, layer);
  }

  void readLayer(Component& component, const ComponentTypeInfo& info, const ComponentLayer& layer) {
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

  const TypeRegistry& registry_;
  FieldContext& ctx_;
  std::vector<std::string>& errors_;
};

}  // namespace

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

InstantiatedScene instantiateScene(const SceneBlueprint& blueprint, const TypeRegistry& registry,
                                   const AssetCatalog* assets, const World* world) {
  InstantiatedScene out;
  out.errors = blueprint.errors;
  if (!blueprint.ok()) return out;
  FieldContext::NodeResolver resolver = [&out, world](std::string_view path, Node* owner) -> Node* {
    if (!path.empty() && path.front() == '/') {
      if (Node* n = findInRoots(out.roots, path)) return n;
      if (!world) return nullptr;
      Node* n = world->find(path);
      return (n && n->survivesLoads()) ? n : nullptr;
    }
    return owner ? owner->findDescendant(path) : nullptr;
  };
  FieldContext ctx(blueprint.file, &out.errors, resolver, assets);
  ctx.setRegistry(&registry);
  Instantiator inst(registry, ctx, out.errors);
  for (const auto& root : blueprint.roots) out.roots.push_back(inst.build(root));
  ctx.runDeferred();
  if (!out.ok()) out.roots.clear();
  return out;
}

}  // namespace qv::scene
