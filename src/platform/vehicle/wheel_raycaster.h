#pragma once
// Wheel rays for Bullet's raycast car, through World::raycast: they skip the car's own
// chassis and never stop on triggers (a parking bay under a wheel must not lift it off the
// ground).

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include "platform/physics/world.h"

namespace qv::vehicle {

class WheelRaycaster final : public btVehicleRaycaster {
 public:
  WheelRaycaster(physics::World& world, physics::BodyId chassis)
      : world_(world), chassis_(chassis) {}

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 private:
  physics::World& world_;
  physics::BodyId chassis_;
};

}  // namespace qv::vehicle
