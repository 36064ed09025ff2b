/*
 * Keeps a process-wide list of handlers and calls them in subscription order when a vehicle is
 * raised. Nothing is locked, so all calls belong on one thread.
 */
#include "platform/vehicle/player_vehicle_spawned.h"

#include <utility>
#include <vector>

#include "platform/log/log.h"
#include "platform/vehicle/vehicle_controller.h"

namespace qv::vehicle {
namespace {

struct Subscribers {
  std::vector<std::pair<int, PlayerVehicleSpawned::Handler>> list;
  int nextId = 1;
};

Subscribers& subscribers() {
  static Subscribers s;
  return s;
}

}  // namespace

int PlayerVehicleSpawned::subscribe(Handler handler) {
  Subscribers& s = subscribers();
  // Ids start at 1, so 0 can mean that an empty handler was refused, and unsubscribing 0 removes
  // nothing.
  if (!handler) return 0;
  s.list.emplace_back(s.nextId, std::move(handler));
  return s.nextId++;
}

void PlayerVehicleSpawned::unsubscribe(int id) {
  std::erase_if(subscribers().list, [id](const auto& entry) { return entry.first == id; });
}

std::size_t PlayerVehicleSpawned::subscriberCount() {
  return subscribers().list.size();
}

void PlayerVehicleSpawned::raise(VehicleController& vehicle) {
  // A copy: handlers may subscribe or unsubscribe.
  const auto handlers = subscribers().list;
  // A handler removed during this loop is still called this time, so what it captures must outlive
  // the raise; one added waits for the next.
  for (const auto& [id, handler] : handlers) {
    try {
      handler(vehicle);
    } catch (const std::exception& e) {
      log::errorf("player vehicle spawned: a subscriber failed for {}: {}", vehicle.describe(),
                  e.what());
    }
  }
}

}  // namespace qv::vehicle
