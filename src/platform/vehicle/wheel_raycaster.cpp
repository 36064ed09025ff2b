/*
 * Answers Bullet's wheel rays with the physics world's own ray query, limited to solid groups and
 * ignoring the car's chassis, and converts vectors between the two libraries on the way in and
 * out.
 */
#include "platform/vehicle/wheel_raycaster.h"

#include "platform/physics/bullet_access.h"
#include "platform/physics/bullet_convert.h"

namespace qv::vehicle {

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
  physics::QueryFilter filter;
  filter.groups = physics::groups::kSolid;
  filter.ignore = chassis_;
  const auto hit = world_.raycast(physics::bullet::toGlm(from), physics::bullet::toGlm(to), filter);
  // Bullet's vehicle takes null as a wheel with no ground under it; result is left untouched then.
  if (!hit) return nullptr;
  result.m_hitPointInWorld = physics::bullet::toBt(hit->point);
  result.m_hitNormalInWorld = physics::bullet::toBt(hit->normal);
  result.m_distFraction = hit->fraction;
  return physics::bullet::rigidBody(world_, hit->body);
}

}  // namespace qv::vehicle
