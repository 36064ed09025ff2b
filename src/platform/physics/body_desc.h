#pragma once
// What a body is made of: its motion type, mass and colliders. Scene loaders fill these from
// collider/body components; validateBodyDesc() says in words what is wrong with bad data.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/pose.h"

namespace qv::physics {

enum class ColliderShape { box, sphere, capsule, cylinder };

struct ColliderDesc {
  ColliderShape shape = ColliderShape::box;
  glm::vec3 size{1.0f};  // box: full extents
  float radius = 0.5f;   // sphere, capsule, cylinder
  float height = 1.0f;   // capsule (tip to tip) and cylinder, along the local Y axis
  Pose local;            // placement relative to the body origin
  float friction = 0.5f;
  float restitution = 0.0f;
  std::string tag;           // empty: the body's tag
  std::uint64_t userId = 0;  // 0: the body's user id
};

// `fixed` is a static body: it never moves unless teleported with World::setPose.
enum class BodyType { fixed, dynamic, kinematic };

struct BodyDesc {
  BodyType type = BodyType::fixed;
  float mass = 0.0f;             // dynamic bodies only, > 0
  Pose pose;                     // of the body origin
  glm::vec3 centerOfMass{0.0f};  // dynamic: relative to the body origin
  std::vector<ColliderDesc> colliders;
  // No contact response; reports overlaps with watched bodies of the vehicle group only.
  bool trigger = false;
  // Cars: the only bodies that triggers see.
  bool vehicle = false;
  bool neverSleep = false;
  // Keeps World::strongestImpact() up to date for this body even when it is not watched.
  bool reportImpacts = false;
  float linearDamping = 0.0f;
  float angularDamping = 0.0f;
  std::string tag;
  std::uint64_t userId = 0;
};

// Empty when the description can be built; otherwise one sentence naming the first problem.
std::string validateBodyDesc(const BodyDesc& desc);

}  // namespace qv::physics
