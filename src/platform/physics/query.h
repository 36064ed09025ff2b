#pragma once
// Ray, sweep and overlap queries against the world.

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/physics/body_id.h"
#include "platform/physics/collision_groups.h"

namespace qv::physics {

struct QueryFilter {
  std::uint32_t groups = groups::kSolid;  // add groups::kTrigger to see triggers too
  BodyId ignore;                          // e.g. the car asking about its surroundings
};

struct RayHit {
  BodyId body;
  int collider = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float fraction = 0.0f;  // 0 at `from`, 1 at `to`
};

struct OverlapHit {
  BodyId body;
  int collider = 0;
};

}  // namespace qv::physics
