/*
 * Checks a body description and returns the first problem as text, or an empty string. Body-wide
 * values are checked before the colliders, which are then taken in order. Only the dimensions that
 * a shape uses are checked, so a sphere may carry any box size.
 */
#include "platform/physics/body_desc.h"

#include <cmath>

#include <fmt/format.h>

namespace qv::physics {
namespace {

// Infinity would pass a plain comparison with zero, hence the separate finite test; NaN fails
// both.
bool positiveFinite(float v) {
  return std::isfinite(v) && v > 0.0f;
}

std::string validateCollider(const ColliderDesc& c) {
  switch (c.shape) {
    case ColliderShape::box:
      if (!positiveFinite(c.size.x) || !positiveFinite(c.size.y) || !positiveFinite(c.size.z)) {
        return fmt::format("box size ({}, {}, {}) must be positive", c.size.x, c.size.y, c.size.z);
      }
      break;
    case ColliderShape::sphere:
      if (!positiveFinite(c.radius))
        return fmt::format("sphere radius {} must be positive", c.radius);
      break;
    case ColliderShape::capsule:
      if (!positiveFinite(c.radius) || !positiveFinite(c.height)) {
        return fmt::format("capsule radius {} and height {} must be positive", c.radius, c.height);
      }
      // Height runs from tip to tip, so it must hold both caps. Radius 0.5 needs at least 1.0:
      // exactly 1.0 passes and leaves no straight part, 0.9 is refused.
      if (c.height < 2.0f * c.radius) {
        return fmt::format("capsule height {} is shorter than its two caps (radius {})", c.height,
                           c.radius);
      }
      break;
    case ColliderShape::cylinder:
      if (!positiveFinite(c.radius) || !positiveFinite(c.height)) {
        return fmt::format("cylinder radius {} and height {} must be positive", c.radius, c.height);
      }
      break;
    // Reached by a value outside the enumerators, such as one cast from an integer.
    default:
      return "unknown collider shape";
  }
  if (!isValid(c.local)) return "collider placement is not finite or its rotation is not unit";
  if (!std::isfinite(c.friction) || c.friction < 0.0f) {
    return fmt::format("friction {} must be zero or more", c.friction);
  }
  if (!std::isfinite(c.restitution) || c.restitution < 0.0f || c.restitution > 1.0f) {
    return fmt::format("restitution {} must be within 0..1", c.restitution);
  }
  return {};
}

}  // namespace

std::string validateBodyDesc(const BodyDesc& desc) {
  if (desc.colliders.empty()) return "a body needs at least one collider";
  if (!isValid(desc.pose)) return "body pose is not finite or its rotation is not unit";
  // Mass matters for dynamic bodies alone; fixed and kinematic ones pass with any mass, including
  // the default 0.
  if (desc.type == BodyType::dynamic && !positiveFinite(desc.mass)) {
    return fmt::format("dynamic body mass {} must be positive", desc.mass);
  }
  if (desc.type != BodyType::fixed && desc.type != BodyType::dynamic &&
      desc.type != BodyType::kinematic) {
    return "unknown body type";
  }
  // Checked for every body type, although only dynamic bodies use it.
  const glm::vec3& com = desc.centerOfMass;
  if (!std::isfinite(com.x) || !std::isfinite(com.y) || !std::isfinite(com.z)) {
    return "centre of mass is not finite";
  }
  if (!std::isfinite(desc.linearDamping) || desc.linearDamping < 0.0f ||
      desc.linearDamping > 1.0f || !std::isfinite(desc.angularDamping) ||
      desc.angularDamping < 0.0f || desc.angularDamping > 1.0f) {
    return "damping must be within 0..1";
  }
  // The index prefix tells which collider is bad: a second one with radius -0.5 gives "collider 1:
  // sphere radius -0.5 must be positive".
  for (std::size_t i = 0; i < desc.colliders.size(); ++i) {
    if (std::string error = validateCollider(desc.colliders[i]); !error.empty()) {
      return fmt::format("collider {}: {}", i, error);
    }
  }
  return {};
}

}  // namespace qv::physics
