#pragma once
// The notification the vehicle package raises when a vehicle is shown for the player: a
// VehicleController becoming enabled on a shown node while not driven by the computer (the
// level setup showing the chosen car). Subscribers get the vehicle; they unsubscribe with the
// id they were given, typically in their disable step. Process-wide, main thread only.

#include <cstddef>
#include <functional>

namespace qv::vehicle {

class VehicleController;

class PlayerVehicleSpawned {
 public:
  using Handler = std::function<void(VehicleController&)>;

  static int subscribe(Handler handler);
  static void unsubscribe(int id);
  [[nodiscard]] static std::size_t subscriberCount();
  // Calls every subscriber of now, in subscription order; one that throws is logged.
  static void raise(VehicleController& vehicle);
};

}  // namespace qv::vehicle
