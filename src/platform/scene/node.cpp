/*
 * Implements the scene tree: nodes own their children, point back at their parent, and work out
 * world transforms and visibility by walking up on request, with nothing cached. Changes to the
 * tree link the pointers first and then tell the world, if there is one, so that it sees the
 * finished structure. Lookups by name or type pass over objects marked as being destroyed, which
 * can still be in the tree.
 */
#include "platform/scene/node.h"

#include <fmt/format.h>

#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "platform/scene/world.h"

namespace qv::scene {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Runs first because the description kept for dead handles is built from the name and the parent
  // chain, which are still intact here.
  markDestroyed();
  // Components and children go with the node; the world has already run their steps.
  components_.clear();
  children_.clear();
}

std::string Node::path() const {
  if (!parent_) return "/" + name_;
  return parent_->path() + "/" + name_;
}

std::string Node::describe() const {
  return "node " + path();
}

bool Node::shownInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->shown_) return false;
  }
  return true;
}

void Node::setShown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  if (world_) world_->refreshSubtree(*this);
}

glm::vec3 Node::position() const {
  return glm::vec3(worldMatrix()[3]);
}

glm::quat Node::rotation() const {
  glm::quat r = localRotation_;
  // Ancestors multiply from the left, nearest first; scale plays no part.
  for (const Node* n = parent_; n; n = n->parent_) r = n->localRotation_ * r;
  return r;
}

void Node::setPosition(const glm::vec3& worldPosition) {
  if (!parent_) {
    localPosition_ = worldPosition;
    return;
  }
  // Undoes the parent's transform, with w at 1 so that its translation counts. Under an unrotated
  // parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
  localPosition_ = glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(worldPosition, 1.0f));
}

void Node::setRotation(const glm::quat& worldRotation) {
  if (!parent_) {
    localRotation_ = worldRotation;
    return;
  }
  localRotation_ = glm::inverse(parent_->rotation()) * worldRotation;
}

glm::mat4 Node::localMatrix() const {
  // The product is translation, rotation, scale, so a point is scaled first and moved last.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Node::worldMatrix() const {
  if (!parent_) return localMatrix();
  return parent_->worldMatrix() * localMatrix();
}

glm::vec3 Node::forward() const {
  return rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}

Node& Node::child(std::size_t index) const {
  if (index >= children_.size()) {
    throw std::out_of_range(
        fmt::format("{} has {} children; there is no child {}", path(), children_.size(), index));
  }
  return *children_[index];
}

Node* Node::findChild(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name && !c->destroying_) return c.get();
  }
  return nullptr;
}

Node* Node::findDescendant(std::string_view relativePath) const {
  const Node* at = this;
  while (!relativePath.empty() && at) {
    const auto slash = relativePath.find('/');
    const std::string_view part = relativePath.substr(0, slash);
    // Two dots go up, while a single dot or an empty part stays put, so ../Panel/ finds the
    // sibling Panel. Going above a root gives null, and an empty path gives this node.
    if (part == "..") {
      at = at->parent_;
    } else if (!part.empty() && part != ".") {
      at = at->findChild(part);
    }
    if (slash == std::string_view::npos) break;
    relativePath.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(at);  // NOLINT: lookups hand out mutable nodes, like the world does
}

Node& Node::addChild(std::string name) {
  auto child = std::make_unique<Node>(std::move(name));
  return adoptChild(std::move(child));
}

Node& Node::adoptChild(std::unique_ptr<Node> child) {
  Node& ref = *child;
  child->parent_ = this;
  children_.push_back(std::move(child));
  if (world_) {
    // The whole subtree gets its world pointer before the world registers and refreshes it.
    ref.setWorldRecursive(world_);
    world_->registerSubtree(ref);
    world_->refreshSubtree(ref);
  }
  return ref;
}

void Node::detachChild(Node& child, std::unique_ptr<Node>& out) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == &child) {
      out = std::move(*it);
      children_.erase(it);
      out->parent_ = nullptr;
      return;
    }
  }
}

void Node::setParent(Node* newParent) {
  if (newParent == parent_) return;
  // A new parent at or below this node would make a cycle of owners.
  for (const Node* n = newParent; n; n = n->parent_) {
    if (n == this) throw std::invalid_argument(path() + " cannot become a child of itself");
  }
  // Taken while the old parent is still linked and written back once the new one is. Local scale
  // is left alone, so the world scale may change.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  std::unique_ptr<Node> self;
  if (parent_) {
    parent_->detachChild(*this, self);
  } else if (world_) {
    for (auto it = world_->roots_.begin(); it != world_->roots_.end(); ++it) {
      if (it->get() == this) {
        self = std::move(*it);
        world_->roots_.erase(it);
        break;
      }
    }
  }
  if (!self) throw std::logic_error(path() + " is not owned by a parent or the world");
  Node* raw = self.get();
  if (newParent) {
    raw->parent_ = newParent;
    newParent->children_.push_back(std::move(self));
  } else {
    world_->roots_.push_back(std::move(self));
  }
  setPosition(worldPos);
  setRotation(worldRot);
  if (world_) world_->refreshSubtree(*raw);
}

Component& Node::attachComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  component->node_ = this;
  components_.push_back(std::move(component));
  if (world_) {
    world_->registerSubtree(*this);
    world_->refreshComponent(ref);
  }
  return ref;
}

Component* Node::componentByType(std::string_view typeName) const {
  for (const auto& c : components_) {
    if (!c->destroying() && c->typeName() == typeName) return c.get();
  }
  return nullptr;
}

void Node::markSurvivesLoads() {
  Node* root = this;
  while (root->parent_) root = root->parent_;
  root->survivesLoads_ = true;
}

bool Node::survivesLoads() const {
  const Node* root = this;
  while (root->parent_) root = root->parent_;
  // Asks the present root, so moving the node under another root can change the answer.
  return root->survivesLoads_;
}

void Node::destroy() {
  if (world_) {
    world_->requestDestroy(*this);
  } else {
    // Without a world there is no queue: the node is just marked, and its owner still has to free
    // it.
    destroying_ = true;
  }
}

void Node::setWorldRecursive(World* world) {
  world_ = world;
  for (auto& c : children_) c->setWorldRecursive(world);
}

}  // namespace qv::scene
