#pragma once
// The level plans: what each of a mission's twenty levels is made of, where the car starts,
// where it parks and the route a careful driver takes, as read from assets/levels/missionN.json.
//
// Ground coordinates are metres on the X/Z plane (Y up). A heading is degrees of yaw about +Y,
// 0 facing +Z and 90 facing +X, the way scene rotations turn a car.

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace qv::levelgen {

struct Place {
  glm::vec2 at{0.0f};
  float heading = 0.0f;
  float elevation = 0.0f;  // height of the surface it stands on
};

// One layout piece. Which fields matter depends on the kind (piece_kinds.h lists the kinds).
struct Piece {
  std::string kind;
  glm::vec2 at{0.0f};
  glm::vec2 to{0.0f};    // streets and rows: the far end
  glm::vec3 size{0.0f};  // width (x), height (y), depth (z); zero takes the kind's default
  float heading = 0.0f;
  float elevation = 0.0f;
  std::string color;    // "#rrggbb", empty for the kind's colour
  int count = 0;        // lots and rows: how many
  std::string pattern;  // city grids: block letters; car rows: one letter a bay
  int seed = 0;         // varies heights and paints
  // Traffic: the path runs from `at` through `via` to `to`, then back to `at` (round, with
  // `loop`, or backing down the same way without), at `kmh`.
  std::vector<glm::vec2> via;
  float kmh = 0.0f;  // zero takes the kind's default
  bool loop = false;
};

// The painted bay; its "Park" trigger reaches the inner edges of the lines.
struct Bay {
  Place place;
  glm::vec2 size{2.8f, 5.4f};  // width across, length along the heading
};

// A waypoint of the authored route: the leg that arrives here is driven at `kmh`, forward or
// in reverse.
struct Waypoint {
  glm::vec2 at{0.0f};
  float kmh = 15.0f;
  bool reverse = false;
};

// An animal that runs at the car once the car crosses its trigger.
struct Animal {
  Place place;              // where it waits
  glm::vec2 trigger{0.0f};  // centre of the trigger that wakes it
  glm::vec2 triggerSize{8.0f, 3.0f};
  glm::vec2 destination{0.0f};
  float speed = 3.0f;
};

struct LevelPlan {
  int number = 0;
  std::string title;  // what the layout is about, for people reading the plan
  Place start;
  Bay bay;
  std::vector<Piece> pieces;
  std::vector<Waypoint> route;
  std::optional<Animal> animal;
};

struct MissionPlan {
  int mission = 0;
  std::string scene;  // "Mission1"
  std::string area;   // "downtown", "harbour", "market"
  // The city around every level, shown whatever level is played.
  std::vector<Piece> backdrop;
  std::vector<LevelPlan> levels;
  bool statusHud = false;  // carries the status HUD wired to the scene's events
};

// Where a car standing at `p` (ground under its centre) sits in the world.
glm::vec3 worldPoint(const Place& p);
// The unit direction of a heading on the ground.
glm::vec2 headingDirection(float headingDeg);
// A point given in a place's own frame (x to the place's left, z ahead), on the ground.
glm::vec2 localToGround(const Place& p, glm::vec2 local);

}  // namespace qv::levelgen
