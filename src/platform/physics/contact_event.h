#pragma once
// What a fixed tick reports about watched bodies, and the impact summary the car uses for
// its collision thump. Events are values: they stay valid after the bodies are removed.

#include <glm/vec3.hpp>

#include "platform/physics/body_id.h"

namespace qv::physics {

enum class ContactKind { triggerStay, triggerExit, collisionEnter };

struct ContactEvent {
  ContactKind kind = ContactKind::triggerStay;
  BodyId self;   // the watched body
  BodyId other;  // the trigger, or the body touched
  int selfCollider = 0;
  int otherCollider = 0;
  glm::vec3 point{0.0f};   // deepest contact point (zero for an exit)
  glm::vec3 normal{0.0f};  // from `other` toward `self`
  // collisionEnter: closing speed along the normal when the touch began (m/s) and the normal
  // impulse the solver applied to the touching points in this tick (N s).
  float impactSpeed = 0.0f;
  float impulse = 0.0f;
};

struct Impact {
  BodyId other;          // invalid when nothing was hit
  float speed = 0.0f;    // closing speed along the contact normal, m/s
  float impulse = 0.0f;  // normal impulse, N s
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
};

}  // namespace qv::physics
