/*
 * Caches the driven vehicle in a weak reference and scans the world's vehicles again only when
 * that one no longer qualifies.
 */
#include "gameplay/player_car.h"

#include "platform/scene/world.h"
#include "platform/vehicle/vehicle_controller.h"

namespace quorvale {
namespace {

bool drivenByPlayer(const qv::vehicle::VehicleController& car) {
  return car.isActiveAndEnabled() && !car.drivenByComputer();
}

}  // namespace

qv::vehicle::VehicleController* PlayerCar::find(const qv::scene::World& world) {
  if (auto* car = car_.getIfAlive(); car != nullptr && drivenByPlayer(*car)) return car;
  // Cleared before the search, so a search without a match leaves no old car behind.
  car_.reset();
  for (auto* car : world.findComponents<qv::vehicle::VehicleController>()) {
    if (drivenByPlayer(*car)) {
      car_ = qv::scene::Ref<qv::vehicle::VehicleController>(car);
      return car;
    }
  }
  return nullptr;
}

}  // namespace quorvale
