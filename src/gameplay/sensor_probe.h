#pragma once
// What the parking sensors measure and how they sound, apart from the scene: the way the car
// travels, the gap between its bumper on that side and the nearest obstacle, and the beep
// pattern for a gap.
//
// The gap is measured by rays from the bumper straight out along the car, five across its
// width at two heights (low enough for a cone, high enough for a car's flank), against every
// solid body but the car itself: parked cars, walls, hurdles. Triggers are not seen, and a hit
// on a face that looks up (the ground, a ramp's deck) is not an obstacle.

#include <optional>

#include "platform/physics/body_id.h"
#include "platform/physics/pose.h"
#include "platform/vehicle/drive_logic.h"

namespace qv::physics {
class World;
}

namespace quorvale {

enum class Travel { none, forward, backward };

struct SensorRules {
  float range = 2.0f;            // metres from the bumper: nothing further is heard
  float continuousBelow = 0.3f;  // metres: a steady tone from here in
  float nearInterval = 0.2f;     // seconds between beeps at `continuousBelow`
  float farInterval = 1.0f;      // seconds between beeps at `range`
};

// Moving: the way it moves. Standing still: the way the pressed pedal will take it (the brake
// pedal drives a standing car backward), or no way at all when no pedal or both are pressed:
// a car that waits or stands parked is left in peace.
[[nodiscard]] Travel travelDirection(float signedSpeedKmh, float gas, float brake);

// Seconds between two beeps for a gap of `metres`: nullopt out of range, 0 for the steady
// tone, else growing evenly from nearInterval to farInterval across the range.
[[nodiscard]] std::optional<float> beepInterval(float metres, const SensorRules& rules = {});

// The car's box: its chassis pose (the body's centre) and size.
struct CarBox {
  qv::physics::Pose chassis;
  glm::vec3 size{1.8f, 0.9f, 4.2f};
  qv::physics::BodyId body;  // the car's own body, never an obstacle
};

// The gap in metres (0 when touching) on the `travel` side, nullopt when nothing is within
// `range` or the car does not travel.
[[nodiscard]] std::optional<float> obstacleGap(const qv::physics::World& world, const CarBox& car,
                                               Travel travel, float range);

// The beeps in time: fed the gap every frame, it says when a beep starts and whether the
// steady tone sounds. The first beep comes as soon as something is in range.
class BeepTimer {
 public:
  struct Sound {
    bool beep = false;
    bool tone = false;
  };
  Sound step(std::optional<float> gap, float seconds, const SensorRules& rules = {});

 private:
  std::optional<float> sinceBeep_;  // empty: nothing was in range last frame
};

}  // namespace quorvale
