#pragma once
// The car the player drives: the first enabled vehicle on a shown node that the computer does
// not drive (the one the chase camera follows). Kept between frames and looked up again once
// it is hidden, destroyed or taken over.

#include "platform/scene/ref.h"

namespace qv::scene {
class World;
}
namespace qv::vehicle {
class VehicleController;
}

namespace quorvale {

class PlayerCar {
 public:
  qv::vehicle::VehicleController* find(const qv::scene::World& world);

 private:
  qv::scene::Ref<qv::vehicle::VehicleController> car_;
};

}  // namespace quorvale
