#pragma once
// TrafficCar: a vehicle of a level's traffic. It drives its node (a kinematic Rigidbody with a
// box Collider, tagged "hurdle", so running into it counts a hit) along a path at a cruising
// speed. It steers toward a point a few metres further along the path, so the corners of the
// path come out as smooth curves, and slows for tight ones. A loop is driven round and round;
// an open path is driven to its end and backed down to its start, and so on.
//
// It never runs anyone over: each frame a sweep as wide as the car looks `lookAhead` metres
// beyond its nose (beyond its tail while it backs up) for a moving body: the player's car,
// another traffic car, the dog. It slows so as to stand still `stopGap` metres short of it and
// drives on once the way is clear. Static scenery is not looked for: the paths keep to the
// roads, and a lamp post by a corner would otherwise stall the car for good.
//
// It moves once a frame in scaled game time, so it stands still while the game is frozen.

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "gameplay/gameplay_access.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene

namespace quorvale {

class TrafficCar : public qv::scene::Component {
 public:
  // The path: the waypoint nodes where they stand when the car sets off, or without them the
  // points, given in the frame of the car's parent. The car sets off from where its node
  // stands, on the nearest part of the path.
  std::vector<qv::scene::Ref<qv::scene::Node>> waypoints;
  std::vector<glm::vec3> points;
  bool loop = true;
  float cruiseKmh = 25.0f;
  float reverseKmh = 8.0f;  // backing down an open path
  float length = 4.2f;      // of the body: where its nose and tail are
  float width = 1.8f;       // of the body: how wide the sweep ahead is
  float lookAhead = 8.0f;   // metres beyond the nose it watches
  float stopGap = 1.5f;     // metres between its nose and what it waits behind

  static void registerType(qv::scene::TypeRegistry& registry);
  void onFirstFrame() override;
  void onFrame() override;

  // Metres a second along its way.
  [[nodiscard]] float speed() const { return speed_; }
  // Something in its way held it back in the latest frame.
  [[nodiscard]] bool held() const { return held_; }
  [[nodiscard]] bool reversing() const { return reversing_; }

 private:
  struct Path {
    std::vector<glm::vec3> points;
    std::vector<float> start;  // distance along the path where each leg begins
    float total = 0.0f;
    bool closed = false;
  };

  [[nodiscard]] bool settingsUsable() const;
  void buildPath();
  void measurePath();
  [[nodiscard]] float legLength(std::size_t leg) const;
  void followPath(glm::vec3 here);
  [[nodiscard]] glm::vec3 pointAt(float distance) const;
  [[nodiscard]] std::size_t legCount() const;
  [[nodiscard]] float distanceToLeg(std::size_t leg, glm::vec3 here) const;
  [[nodiscard]] float alongLeg(std::size_t leg, glm::vec3 here) const;
  [[nodiscard]] float gapAhead(glm::vec3 here, glm::vec3 way);
  void turnAround();

  Path path_;
  std::size_t leg_ = 0;
  float progress_ = 0.0f;  // distance along the path of the car's nearest path point
  float yaw_ = 0.0f;       // radians: the way it travels, its heading unless it backs up
  float speed_ = 0.0f;
  bool held_ = false;
  bool reversing_ = false;
  bool ready_ = false;
  SetupWarnings warnings_;
};

}  // namespace quorvale
