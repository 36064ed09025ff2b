/*
 * Builds the scenes and the simple driving that the car tests share. The add functions fill a body
 * description, hand it to the world and return the new id. cruise just reads the speed, so it must
 * be called again before each step to hold it.
 */
#include "car_lot.h"

namespace qv::vehicle::testing {

// The right-hand factor acts first: roll, then pitch about the world's X.
glm::quat Slope::rotation() const {
  return glm::angleAxis(glm::radians(pitchDeg), glm::vec3(1, 0, 0)) *
         glm::angleAxis(glm::radians(rollDeg), glm::vec3(0, 0, 1));
}

physics::BodyId addGround(physics::World& world, const Slope& slope) {
  physics::BodyDesc d;
  physics::ColliderDesc slab;
  slab.size = {400.0f, 1.0f, 400.0f};
  slab.friction = 0.9f;
  d.colliders.push_back(slab);
  d.pose.rotation = slope.rotation();
  // Moved along the slab's own normal: straight down by 0.5 m at 30 degrees would leave the origin
  // about 0.07 m inside the slab.
  d.pose.position = d.pose.rotation * glm::vec3(0.0f, -0.5f, 0.0f);
  d.tag = "ground";
  return world.addBody(d);
}

physics::BodyId addBox(physics::World& world, const glm::vec3& centre, const glm::vec3& size,
                       const std::string& tag, physics::BodyType type, float mass) {
  physics::BodyDesc d;
  d.type = type;
  d.mass = mass;
  d.pose.position = centre;
  physics::ColliderDesc box;
  box.size = size;
  box.friction = 0.8f;
  d.colliders.push_back(box);
  d.tag = tag;
  return world.addBody(d);
}

physics::BodyId addTrigger(physics::World& world, const glm::vec3& centre, const glm::vec3& size,
                           const std::string& tag) {
  physics::BodyDesc d;
  d.pose.position = centre;
  physics::ColliderDesc box;
  box.size = size;
  d.colliders.push_back(box);
  d.trigger = true;
  d.tag = tag;
  return world.addBody(d);
}

void runTicks(physics::World& world, int ticks) {
  for (int i = 0; i < ticks; ++i) world.step();
}

DriveInput cruise(const CarController& car, float kmh, float steer) {
  DriveInput in;
  in.gas = car.speedKmh() < kmh ? 1.0f : 0.0f;
  in.steer = steer;
  return in;
}

}  // namespace qv::vehicle::testing
