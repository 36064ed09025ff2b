#pragma once
// The autopilot's driver: pure pursuit on a level's authored route, with speed control, legs
// driven forward or in reverse, a stop at each change of direction and a final stop in the
// bay. It only decides how far to press the pedals and which way to steer; the caller feeds
// that to the car the way a player would.

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "levelgen/level_plan.h"

namespace qv::levels {

// What the driver wants this instant: pedals 0..1 and steering -1 (left) .. 1 (right).
struct DriverCommand {
  float gas = 0.0f;
  float brake = 0.0f;
  float steer = 0.0f;
};

// What the driver sees of the car: the spot on the ground under the chassis centre, the
// direction its nose points (unit, on the ground), and its speed along it.
struct CarState {
  glm::vec2 position{0.0f};
  glm::vec2 forward{0.0f, 1.0f};
  float speedKmh = 0.0f;  // negative while rolling backward
};

struct CarGeometry {
  float wheelbase = 2.6f;
  float maxSteerDeg = 35.0f;
  float steerAtSpeedDeg = 12.0f;
  float steerNarrowingKmh = 50.0f;
};

class RouteFollower {
 public:
  RouteFollower(glm::vec2 start, std::vector<levelgen::Waypoint> route, CarGeometry car = {});

  DriverCommand drive(const CarState& car);
  [[nodiscard]] bool finished() const { return finished_; }
  [[nodiscard]] std::size_t leg() const { return leg_; }

 private:
  struct Leg {
    std::vector<glm::vec2> points;  // from the previous leg's end
    std::vector<float> kmh;         // per segment
    bool reverse = false;
  };
  struct Progress {
    std::size_t segment = 0;
    float along = 0.0f;      // metres from the leg's start
    float remaining = 0.0f;  // metres to the leg's end
    glm::vec2 projection{0.0f};
  };

  [[nodiscard]] Progress locate(const Leg& leg, glm::vec2 reference);
  [[nodiscard]] glm::vec2 pointAhead(const Leg& leg, float along) const;
  [[nodiscard]] float steerToward(const CarState& car, glm::vec2 reference, glm::vec2 target,
                                  bool reverse) const;

  std::vector<Leg> legs_;
  CarGeometry car_;
  std::size_t leg_ = 0;
  std::size_t segment_ = 0;
  bool finished_ = false;
};

}  // namespace qv::levels
