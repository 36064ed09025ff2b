/*
 * Builds the landmarks as trees of parts: a root returned by value, with boxes, cones and
 * cylinders added as children in the root's frame. Boxes are placed by their centres, so a height
 * is usually the foot plus half the size. The spire tower and the crane have their root at ground
 * level, while the clock tower's root is its shaft, centred half its height up, and its children
 * count from there. Hit boxes are far coarser than the looks and cover only the lower parts.
 */
#include "levelgen/landmarks.h"

#include <array>
#include <cmath>

#include <glm/trigonometric.hpp>

namespace qv::levelgen {
namespace {

// Writes through `mesh` without a check, so the part passed in must already have one.
Part glazed(Part p, float reflect) {
  p.mesh->specular = 0.8f;
  p.mesh->skyReflect = reflect;
  return p;
}

// Makes a part with a collider and no mesh. `at` is the foot of the box, not its centre: the shape
// is lifted by half its height inside the part.
Part legCollider(const std::string& name, glm::vec3 at, glm::vec3 size) {
  Part l;
  l.name = name;
  l.position = at;
  HitShape c;
  c.size = size;
  c.center = {0.0f, size.y * 0.5f, 0.0f};
  l.collider = c;
  return l;
}

}  // namespace

Part spireTower(std::string name, glm::vec3 at) {
  // Three setbacks of glass, each tied by a stone band, then the spire. Low steps: a chase
  // camera sees little more than 30 m up at a hundred metres, so the setbacks must start there.
  struct Tier {
    float side, bottom, top;
  };
  // Each tier starts where the one below ends. The first also sets the height of the hit box, but
  // its 20 m side is written again in `hit.size` and must be changed there too.
  constexpr std::array kTiers{Tier{20.0f, 0.0f, 30.0f}, Tier{15.0f, 30.0f, 50.0f},
                              Tier{10.0f, 50.0f, 64.0f}};
  Part tower;
  tower.name = std::move(name);
  tower.position = at;
  HitShape hit;
  hit.size = {20.0f, kTiers[0].top, 20.0f};
  hit.center = {0.0f, kTiers[0].top * 0.5f, 0.0f};
  tower.collider = hit;
  int i = 0;
  for (const Tier& t : kTiers) {
    const float h = t.top - t.bottom;
    const std::string n = std::to_string(i++);
    tower.children.push_back(glazed(flatBox("Tier" + n, {0.0f, t.bottom + h * 0.5f, 0.0f},
                                            {t.side, h, t.side}, "#a9c2da", "glass"),
                                    0.45f));
    tower.children.push_back(flatBox("Cornice" + n, {0.0f, t.top + 0.4f, 0.0f},
                                     {t.side + 0.6f, 0.8f, t.side + 0.6f}, "#e6e1d6", "concrete"));
    // A band every 6 m, stopping 3 m short of the tier's top to stay clear of the cornice: the
    // first tier gets 6, 12, 18 and 24, the second 36 and 42, the third 56. The height in the name
    // keeps the names apart.
    for (float y = t.bottom + 6.0f; y < t.top - 3.0f; y += 6.0f) {
      tower.children.push_back(flatBox("Band" + n + "_" + std::to_string(static_cast<int>(y)),
                                       {0.0f, y, 0.0f}, {t.side + 0.2f, 0.5f, t.side + 0.2f},
                                       "#dcd7cc"));
    }
  }
  tower.children.push_back(
      flatBox("Lobby", {0.0f, 3.0f, 0.0f}, {20.6f, 6.0f, 20.6f}, "#3d444c", "concrete"));
  // The top of the last cornice, 64 + 0.8. The 30 m cone stands on it and ends at 94.8, which is
  // where the underside of the beacon starts.
  constexpr float kSpireFoot = 64.8f;
  Part spire = flatBox("Spire", {0.0f, kSpireFoot + 15.0f, 0.0f}, {3.6f, 30.0f, 3.6f}, "#d9dde2");
  spire.mesh->shape = "cone";
  spire.mesh->segments = 8;
  spire.mesh->specular = 0.6f;
  tower.children.push_back(std::move(spire));
  Part beacon = flatBox("Beacon", {0.0f, kSpireFoot + 30.3f, 0.0f}, {0.6f, 0.6f, 0.6f}, "#ff5040");
  beacon.mesh->emissive = "#ff3020";
  tower.children.push_back(std::move(beacon));
  return tower;
}

Part gantryCrane(std::string name, glm::vec3 at, float yaw) {
  constexpr const char* kRed = "#c23a2b";
  constexpr const char* kWhite = "#ebe8e1";
  constexpr float kLegHeight = 30.0f;
  Part crane;
  crane.name = std::move(name);
  crane.position = at;
  crane.yaw = yaw;
  int leg = 0;
  for (float x : {-8.0f, 8.0f}) {
    for (float z : {-6.0f, 6.0f}) {
      const std::string n = std::to_string(leg++);
      crane.children.push_back(
          flatBox("Leg" + n, {x, kLegHeight * 0.5f, z}, {1.4f, kLegHeight, 1.4f}, kRed));
      // Only the lowest 4 m of the 30 m leg can be hit, with a box 0.1 m wider on each side. The y
      // of 0 is right here because legCollider does the lifting itself.
      crane.children.push_back(legCollider("LegHit" + n, {x, 0.0f, z}, {1.6f, 4.0f, 1.6f}));
    }
    // The sill beam between a side's legs and the bogies it runs on.
    crane.children.push_back(flatBox("Sill", {x, 1.2f, 0.0f}, {1.8f, 1.6f, 14.6f}, kWhite));
    crane.children.push_back(
        flatBox("Portal", {x, kLegHeight - 6.0f, 0.0f}, {1.2f, 1.4f, 12.0f}, kRed));
  }
  // The beams rest on the leg tops, and 17.4 m is the 16 m between leg centres plus one leg's
  // width, so their ends are flush with the legs.
  for (float z : {-6.0f, 6.0f}) {
    crane.children.push_back(
        flatBox("CrossBeam", {0.0f, kLegHeight + 0.8f, z}, {17.4f, 1.6f, 1.6f}, kRed));
  }
  // The boom: far out over the water (+z), a short back reach over the quay.
  crane.children.push_back(
      flatBox("Boom", {0.0f, kLegHeight + 2.4f, 20.0f}, {3.0f, 2.2f, 76.0f}, kWhite));
  crane.children.push_back(flatBox("MachineHouse", {0.0f, kLegHeight + 5.0f, -10.0f},
                                   {9.0f, 4.0f, 8.0f}, kWhite, "concrete"));
  crane.children.push_back(
      flatBox("Cabin", {0.0f, kLegHeight + 0.2f, 9.0f}, {2.6f, 2.4f, 2.6f}, "#d7e3ec", "glass"));
  // The A-frame apex and its stays down to the boom's tip and tail.
  crane.children.push_back(
      flatBox("Apex", {0.0f, kLegHeight + 11.0f, 0.0f}, {2.0f, 18.0f, 2.0f}, kRed));
  // Distance along z from the apex to each stay's foot. The boom runs from -18 to 58, so the back
  // stay meets its very end and the fore stay lands 6 m short of the tip.
  for (const float reach : {52.0f, -18.0f}) {
    // Each stay climbs from the boom's upper face at 33.5 m to 49.5 m, just under the apex's top
    // at 50. Its box is centred halfway along that slope, so position, length and pitch all have
    // to follow from the same reach and rise.
    const float rise = 16.0f;
    const float length = std::sqrt(reach * reach + rise * rise);
    Part stay = flatBox(reach > 0 ? "ForeStay" : "BackStay",
                        {0.0f, kLegHeight + 3.5f + rise * 0.5f, reach * 0.5f},
                        {0.35f, 0.35f, length}, "#3a3d42");
    // Radians to degrees. The fore stay gets about 17 degrees; the negative reach gives about 138,
    // past vertical, so the back stay slopes the other way without a case of its own.
    stay.pitch = std::atan2(rise, reach) * 57.29578f;
    crane.children.push_back(std::move(stay));
  }
  crane.children.push_back(
      flatBox("Trolley", {0.0f, kLegHeight + 0.6f, 30.0f}, {3.4f, 1.4f, 3.0f}, "#f0b429"));
  crane.children.push_back(
      flatBox("Spreader", {0.0f, 14.0f, 30.0f}, {2.6f, 0.5f, 12.2f}, "#f0b429"));
  // The ropes span 14.25 to 30.75 m, from the top of the spreader into the trolley. All three
  // share z = 30, so they have to be moved together.
  for (float x : {-1.0f, 1.0f}) {
    crane.children.push_back(flatBox("Rope", {x, 22.5f, 30.0f}, {0.08f, 16.5f, 0.08f}, "#30343a"));
  }
  return crane;
}

Part clockTower(std::string name, glm::vec3 at) {
  constexpr float kShaft = 20.0f;
  constexpr float kSide = 4.6f;
  constexpr const char* kStone = "#e2c79f";
  Part tower = solidBox(std::move(name), at + glm::vec3(0.0f, kShaft * 0.5f, 0.0f),
                        {kSide, kShaft, kSide}, kStone, "concrete");
  // In the shaft's frame the shaft ends at +10 and the ground is at -10, so `-top + 7` below means
  // 7 m above the ground.
  const float top = kShaft * 0.5f;
  tower.children.push_back(flatBox("Plinth", {0.0f, -top + 1.0f, 0.0f},
                                   {kSide + 0.8f, 2.0f, kSide + 0.8f}, "#bfa27c", "concrete"));
  for (float y : {-top + 7.0f, -top + 13.0f}) {
    tower.children.push_back(
        flatBox("Course", {0.0f, y, 0.0f}, {kSide + 0.3f, 0.35f, kSide + 0.3f}, "#f1e3c8"));
  }
  // The clock stage: a wider block with a lit face and two hands on every side.
  tower.children.push_back(flatBox("Stage", {0.0f, top + 2.0f, 0.0f},
                                   {kSide + 0.8f, 4.0f, kSide + 0.8f}, kStone, "concrete"));
  for (int side = 0; side < 4; ++side) {
    const float yaw = 90.0f * static_cast<float>(side);
    const float r = glm::radians(yaw);
    // The outward normal of this side: +Z at yaw 0, +X at 90.
    const glm::vec3 out{std::sin(r), 0.0f, std::cos(r)};
    // The stage's wall is 2.7 m from the axis. The dial, centred at 2.72 and 0.08 thick, stands
    // out to 2.76, and the hands at 2.8 begin at 2.775, so the layers never share a plane and
    // flicker.
    const glm::vec3 face = out * (kSide * 0.5f + 0.42f) + glm::vec3(0.0f, top + 2.0f, 0.0f);
    Part dial = flatBox("Face" + std::to_string(side), face, {3.0f, 0.08f, 3.0f}, "#f6f1e4");
    dial.mesh->shape = "cylinder";
    dial.mesh->segments = 16;
    dial.mesh->emissive = "#4a4436";
    // The cylinder is thin along its own Y axis, so it is tipped on edge to make the disc face
    // outwards.
    dial.pitch = 90.0f;
    dial.yaw = yaw;
    tower.children.push_back(std::move(dial));
    const glm::vec3 hand = out * (kSide * 0.5f + 0.5f) + glm::vec3(0.0f, top + 2.0f, 0.0f);
    // Raised 0.35 m so that the 0.8 m hand starts just below the dial's centre and points up.
    Part hour = flatBox("Hour" + std::to_string(side), hand + glm::vec3(0.0f, 0.35f, 0.0f),
                        {0.14f, 0.8f, 0.05f}, "#2a2622", "", yaw);
    Part minute =
        flatBox("Minute" + std::to_string(side), hand, {1.1f, 0.1f, 0.05f}, "#2a2622", "", yaw);
    // Slides the hand along the face, not the world's X axis: the direction is local +x turned by
    // this side's yaw. Half a metre makes the 1.1 m hand start near the centre and point to the
    // viewer's right on all four sides.
    minute.position += glm::vec3(std::cos(r), 0.0f, -std::sin(r)) * 0.5f;
    tower.children.push_back(std::move(hour));
    tower.children.push_back(std::move(minute));
  }
  tower.children.push_back(
      flatBox("Belfry", {0.0f, top + 5.5f, 0.0f}, {kSide, 3.0f, kSide}, "#6b5846"));
  // Pier centres are 2 m out on both axes, which leaves their outer faces 0.05 m proud of the
  // belfry walls.
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      tower.children.push_back(
          flatBox("Pier", {sx * (kSide * 0.5f - 0.3f), top + 5.5f, sz * (kSide * 0.5f - 0.3f)},
                  {0.7f, 3.0f, 0.7f}, kStone, "concrete"));
    }
  }
  tower.children.push_back(
      flatBox("Eaves", {0.0f, top + 7.2f, 0.0f}, {kSide + 1.0f, 0.4f, kSide + 1.0f}, "#f1e3c8"));
  // Stands on the eaves' top at `top + 7.4` and ends at `top + 13.4`, where the finial begins; a
  // change of height here has to move the finial as well.
  Part roof = flatBox("Roof", {0.0f, top + 10.4f, 0.0f}, {kSide * 1.45f, 6.0f, kSide * 1.45f},
                      "#5f9e8a", "", 45.0f);
  // Four segments turn the cone into a pyramid.
  roof.mesh->shape = "cone";
  roof.mesh->segments = 4;
  tower.children.push_back(std::move(roof));
  tower.children.push_back(
      flatBox("Finial", {0.0f, top + 14.2f, 0.0f}, {0.25f, 1.6f, 0.25f}, "#d4af37"));
  return tower;
}

}  // namespace qv::levelgen
