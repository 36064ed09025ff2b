#pragma once
// A static collider in world space, for building the navigation mesh.

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "platform/physics/body_desc.h"
#include "platform/physics/body_id.h"
#include "platform/physics/pose.h"

namespace qv::physics {

struct StaticCollider {
  BodyId body;
  int collider = 0;
  ColliderShape shape = ColliderShape::box;
  Pose pose;             // world placement of the shape's centre
  glm::vec3 size{0.0f};  // box full extents
  float radius = 0.0f;
  float height = 0.0f;
  glm::vec3 aabbMin{0.0f};
  glm::vec3 aabbMax{0.0f};
  std::string tag;
  std::uint64_t userId = 0;
};

}  // namespace qv::physics
