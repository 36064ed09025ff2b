/*
 * Simulates one level tick by tick without a scene: it builds the colliders, then lets a route
 * follower steer a car controller until the car has parked or the time is up. Each tick reads the
 * car's state, sets the driver's input, steps the world and only then reads the contact events.
 * Those events drive the parking timers and the record of hits, which end up in the result along
 * with the car's final pose.
 */
#include "bare_run.h"

#include <fmt/format.h>

#include <cmath>

#include "gameplay/bay_fit.h"
#include "levelgen/level_parts.h"
#include "levelgen/physics_layout.h"
#include "levelgen/pieces.h"
#include "platform/physics/world.h"
#include "platform/vehicle/car_controller.h"
#include "route_follower.h"

namespace qv::levels {
namespace {

// Whether the car stands in the level's bay, as the parking judge sees it.
bool standsInBay(const levelgen::Bay& bay, const vehicle::CarController& car) {
  // With the bay's own frame as reference, its rectangle is centred on the origin and lies along
  // the axes, whatever the heading.
  const physics::Pose frame =
      physics::Pose::yawed(levelgen::worldPoint(bay.place), bay.place.heading);
  const glm::vec3 size = levelgen::triggerSize(bay);
  const quorvale::BayRect rect{{0.0f, 0.0f}, {size.x * 0.5f, size.z * 0.5f}};
  const physics::Pose pose = car.pose();
  const auto mounts = car.spec().wheelMounts();
  quorvale::CarFootprint footprint;
  // Each wheel mount goes from car to world to bay space; its height is dropped, since only x and
  // z matter to the rectangle.
  for (std::size_t i = 0; i < mounts.size(); ++i) {
    const glm::vec3 p =
        frame.inverseTransformPoint(pose.transformPoint({mounts[i].x, 0.0f, mounts[i].z}));
    footprint.wheels[i] = {p.x, p.z};
  }
  // The first wheel pair minus the second gives the car's direction in the bay's frame. Pairs at z
  // 1.3 and -1.3 sum to 2.6 and -2.6, giving 5.2 along z, so the length is not normalised.
  footprint.forward =
      (footprint.wheels[0] + footprint.wheels[1]) - (footprint.wheels[2] + footprint.wheels[3]);
  return quorvale::standsInBay(rect, footprint);
}

}  // namespace

BareResult runBare(const levelgen::MissionPlan& mission, const levelgen::LevelPlan& level,
                   const vehicle::VehicleSpec& handling, float seconds) {
  physics::World world;
  levelgen::addGroundBody(world);
  for (const levelgen::Part& p : levelgen::buildPieces(mission.backdrop, mission.area, "")) {
    levelgen::addPartBodies(world, p);
  }
  levelgen::addPartBodies(world, levelgen::levelPart(level, mission.area, ""));

  const physics::Pose start =
      physics::Pose::yawed(levelgen::worldPoint(level.start), level.start.heading);
  vehicle::CarController car(world, handling, start, "Player");
  world.watch(car.chassis());
  CarGeometry geometry{handling.wheelbase, handling.maxSteerDeg, handling.steerAtSpeedDeg,
                       handling.steerNarrowingKmh};
  RouteFollower driver(level.start.at, level.route, geometry);

  BareResult result;
  // Seconds count down from 4, and the bar starts draining at 3, so about one second in the bay
  // comes first. The bar then loses 0.2 a second, which takes 5 more: roughly 6 seconds in all.
  float settle = 4.0f;
  float fill = 1.0f;
  bool inBay = false;
  const float dt = physics::World::kTickSeconds;
  for (int tick = 0; static_cast<float>(tick) * dt < seconds && result.parkedAt < 0.0f; ++tick) {
    const physics::Pose pose = car.pose();
    const glm::vec3 f = pose.transformVector({0, 0, 1});
    CarState state{
        {pose.position.x, pose.position.z}, glm::normalize(glm::vec2(f.x, f.z)), car.speedKmh()};
    const DriverCommand cmd = driver.drive(state);
    vehicle::DriveInput in;
    in.gas = cmd.gas;
    in.brake = cmd.brake;
    in.steer = cmd.steer;
    car.setInput(in);
    world.step();
    for (const physics::ContactEvent& e : world.events()) {
      if (e.self != car.chassis()) continue;
      const std::string& tag = world.tag(e.other);
      if (e.kind == physics::ContactKind::triggerStay) {
        // Touching the bay's trigger is not enough. A car that had been standing inside the lines
        // and slips out starts the wait again, but fill keeps what has already drained.
        if (tag == "Park" && !standsInBay(level.bay, car)) {
          if (inBay) settle = 4.0f;
          inBay = false;
          continue;
        }
        inBay = inBay || tag == "Park";
        settle -= dt;
        if (settle <= 3.0f && tag == "Park") {
          fill -= dt * 0.2f;
          // The step for this tick has already run, so the time is that of the tick's end; a value
          // of 0 or more also stops the outer loop.
          if (fill <= 0.0f) result.parkedAt = static_cast<float>(tick + 1) * dt;
        }
      } else if (e.kind == physics::ContactKind::triggerExit) {
        settle = 4.0f;
        inBay = inBay && tag != "Park";
      } else if (tag != "ground") {
        // Hits are counted per event, while firstHit keeps only the earliest one that isn't the
        // ground.
        if (tag == "hurdle") ++result.hurdleHits;
        if (result.firstHit.empty()) {
          result.firstHit = fmt::format("'{}' at ({:.1f}, {:.1f}) t={:.2f}s", tag, e.point.x,
                                        e.point.z, static_cast<float>(tick) * dt);
        }
      }
    }
  }
  const physics::Pose end = car.pose();
  const glm::vec3 f = end.transformVector({0, 0, 1});
  result.finalPosition = {end.position.x, end.position.z};
  // Heading 0 looks along +z and 90 along +x, hence x before z; the result lies between -180 and
  // 180.
  result.finalHeadingDeg = glm::degrees(std::atan2(f.x, f.z));
  result.routeDone = driver.finished();
  return result;
}

}  // namespace qv::levels
