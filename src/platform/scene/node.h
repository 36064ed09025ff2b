#pragma once
// A scene node: name, shown flag, transform, tag, ordered children and components.
// Nodes own their children and components; everything else holds Ref handles.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace qv::scene {

class World;

class Node : public Object {
 public:
  explicit Node(std::string name);
  ~Node() override;

  [[nodiscard]] const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] std::string path() const;  // "/Canvas/MainMenu/Play"
  [[nodiscard]] std::string describe() const override;

  // Shown flag of this node alone, and whether it and every ancestor are shown.
  [[nodiscard]] bool shown() const { return shown_; }
  [[nodiscard]] bool shownInHierarchy() const;
  void setShown(bool shown);

  // Transform. Local values are relative to the parent; world values account for ancestors.
  [[nodiscard]] const glm::vec3& localPosition() const { return localPosition_; }
  [[nodiscard]] const glm::quat& localRotation() const { return localRotation_; }
  [[nodiscard]] const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  void setLocalRotation(const glm::quat& r) { localRotation_ = r; }
  void setLocalScale(const glm::vec3& s) { localScale_ = s; }
  [[nodiscard]] glm::vec3 position() const;
  [[nodiscard]] glm::quat rotation() const;
  void setPosition(const glm::vec3& worldPosition);
  void setRotation(const glm::quat& worldRotation);
  [[nodiscard]] glm::mat4 localMatrix() const;
  [[nodiscard]] glm::mat4 worldMatrix() const;
  [[nodiscard]] glm::vec3 forward() const;  // +Z of the node in world space

  // Hierarchy.
  [[nodiscard]] Node* parent() const { return parent_; }
  [[nodiscard]] std::size_t childCount() const { return children_.size(); }
  // Throws std::out_of_range naming the node and the index when there is no such child.
  [[nodiscard]] Node& child(std::size_t index) const;
  [[nodiscard]] Node* findChild(std::string_view name) const;
  // Relative path below this node: "Panel/Button".
  [[nodiscard]] Node* findDescendant(std::string_view relativePath) const;
  Node& addChild(std::string name);
  // Takes ownership of a detached node as the last child.
  Node& adoptChild(std::unique_ptr<Node> child);
  // Moves this node under `newParent` (nullptr: to the world's roots), keeping its world pose.
  void setParent(Node* newParent);
  [[nodiscard]] const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

  // Components.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    owned->steps_ = Component::stepsOf<T>();
    T& ref = *owned;
    attachComponent(std::move(owned));
    return ref;
  }
  // Adds a component already constructed (the type registry constructs by name).
  Component& attachComponent(std::unique_ptr<Component> component);
  template <class T>
  [[nodiscard]] T* getComponent() const {
    for (const auto& c : components_) {
      if (c->destroying()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying()) out.push_back(t);
    }
    return out;
  }
  // First component of T on this node or below (depth-first); hidden nodes only if asked.
  template <class T>
  [[nodiscard]] T* getComponentInChildren(bool includeHidden = false) const {
    if (!includeHidden && !shownInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (const auto& child : children_) {
      if (auto* t = child->getComponentInChildren<T>(includeHidden)) return t;
    }
    return nullptr;
  }
  [[nodiscard]] Component* componentByType(std::string_view typeName) const;
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const {
    return components_;
  }

  // Survives scene loads (applies to this node's root).
  void markSurvivesLoads();
  [[nodiscard]] bool survivesLoads() const;

  // Queues destruction of this node, its components and its descendants.
  void destroy();
  [[nodiscard]] bool destroying() const { return destroying_; }

  [[nodiscard]] World* world() const { return world_; }

 private:
  friend class World;

  void setWorldRecursive(World* world);
  void detachChild(Node& child, std::unique_ptr<Node>& out);

  std::string name_;
  std::string tag_;
  bool shown_ = true;
  bool survivesLoads_ = false;
  bool destroying_ = false;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Node* parent_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace qv::scene
