/*
 * Turns a traffic piece of the plan into a part: a vehicle prefab chosen by area, with a collider,
 * a kinematic body and a TrafficCar component that holds the path. trafficPath supplies both the
 * starting heading and the points to drive, so the two agree.
 */
#include "levelgen/traffic.h"

#include <cmath>
#include <string_view>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "levelgen/json_text.h"

namespace qv::levelgen {
namespace {

struct TrafficLook {
  const char* area;
  const char* prefab;
  glm::vec3 size;    // the body's box: width, height, length
  bool paintedRoof;  // a car's roof takes the body's paint; lorries and vans have none
};

// The first is also the look of any other area.
constexpr TrafficLook kLooks[] = {
    {"downtown", "prefabs/vehicles/parked_car.json", {1.8f, 1.45f, 4.2f}, true},
    {"harbour", "prefabs/vehicles/traffic_truck.json", {2.45f, 3.5f, 7.2f}, false},
    {"market", "prefabs/vehicles/delivery_van.json", {2.0f, 2.45f, 5.2f}, false},
};

const TrafficLook& lookOf(const std::string& area) {
  for (const TrafficLook& l : kLooks) {
    if (area == l.area) return l;
  }
  return kLooks[0];
}

// The vec2's y is the world's z, and a yaw of 0 faces +Z, hence atan2(x, y). Going from (0, 0) to
// (5, 0) gives 90 degrees. Two equal points have no direction and give 0.
float headingAlong(glm::vec2 from, glm::vec2 to) {
  const glm::vec2 d = to - from;
  return glm::length(d) > 0.0f ? glm::degrees(std::atan2(d.x, d.y)) : 0.0f;
}

}  // namespace

// Holds at least two points, even without any via, so trafficProp may read path[1] unchecked.
std::vector<glm::vec2> trafficPath(const Piece& piece) {
  std::vector<glm::vec2> path{piece.at};
  path.insert(path.end(), piece.via.begin(), piece.via.end());
  path.push_back(piece.to);
  return path;
}

Part trafficProp(std::string name, const Piece& piece, const std::string& area,
                 const std::string& paint) {
  const TrafficLook& look = lookOf(area);
  const std::vector<glm::vec2> path = trafficPath(piece);
  Part p;
  p.name = std::move(name);
  p.prefab = look.prefab;
  p.tag = "hurdle";
  p.position = {piece.at.x, piece.elevation, piece.at.y};
  p.yaw = headingAlong(path[0], path[1]);
  HitShape body;
  body.size = look.size;
  // Raised by half its height so that the box stands on the ground: the 3.5 m high lorry gets its
  // centre at 1.75.
  body.center = {0.0f, look.size.y * 0.5f, 0.0f};
  p.collider = body;
  for (const char* panel : {"Body", "Roof"}) {
    // The string_view makes this compare the characters, not the pointers.
    if (panel == std::string_view("Roof") && !look.paintedRoof) continue;
    p.overrides[panel] =
        nlohmann::ordered_json::array({{{"type", "MeshRenderer"}, {"color", paint}}});
  }

  nlohmann::ordered_json points = nlohmann::ordered_json::array();
  for (const glm::vec2& at : path) {
    const glm::vec3 point{at.x, piece.elevation, at.y};
    points.push_back(roundedVec(&point.x, 3));
  }
  p.components.push_back({{"type", "Rigidbody"}, {"bodyType", "kinematic"}});
  // A speed of zero or less in the plan means the default of 20 km/h. Length and width come from
  // the same look as the collider, so they match it.
  p.components.push_back({{"type", "TrafficCar"},
                          {"points", points},
                          {"loop", piece.loop},
                          {"cruiseKmh", rounded(piece.kmh > 0.0f ? piece.kmh : kTrafficKmh)},
                          {"length", rounded(look.size.z)},
                          {"width", rounded(look.size.x)}});
  return p;
}

}  // namespace qv::levelgen
