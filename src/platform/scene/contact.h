#pragma once
// What the physics layer tells a component about another collider after a fixed tick.

#include <glm/vec3.hpp>
#include <string>

namespace qv::scene {

class Node;

struct Contact {
  Node* other = nullptr;  // the other collider's node; valid during the callback
  std::string otherTag;   // the other collider's tag ("Park", "hurdle", ...)
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float impactSpeed = 0.0f;  // closing speed along the normal at first touch, m/s
};

}  // namespace qv::scene
