/*
 * Builds the street and harbour props as parts. Some name a prefab for their look, others are put
 * together from boxes, and many carry one simple collider set here that does not follow the drawn
 * shape in detail. Most prefab props have their origin on the ground, so their colliders are
 * shifted up by about half their height. Variety comes from seeds through pick or, for the style
 * of a parked car, from its name, so equal input gives equal props.
 */
#include "levelgen/props.h"

#include <array>
#include <cstdint>

namespace qv::levelgen {
namespace {

// Sets no collider: the caller adds one that suits the prefab.
Part prefabAt(std::string name, const char* prefab, glm::vec3 at, float yaw) {
  Part p;
  p.name = std::move(name);
  p.prefab = prefab;
  p.position = at;
  p.yaw = yaw;
  return p;
}

// The centre is half the height up, so the base sits at the part's origin: a height of 2 puts it
// at y = 1.
HitShape cylinder(float radius, float height) {
  HitShape c;
  c.shape = "cylinder";
  c.radius = radius;
  c.height = height;
  c.center = {0.0f, height * 0.5f, 0.0f};
  return c;
}

HitShape box(glm::vec3 size, glm::vec3 center) {
  HitShape c;
  c.size = size;
  c.center = center;
  return c;
}

const std::vector<std::string> kContainerPaints{"#b8412c", "#2f6c9e", "#3c8a4e", "#d18a2a",
                                                "#6d4c8c", "#8a8f96", "#c2b23a", "#1f4f6e"};
const std::vector<std::string> kCratePaints{"#a8793e", "#8e6434", "#b98b4c"};

}  // namespace

// Wraps a seed of either sign into the list: with three entries, -1 gives -1 % 3 = -1, then 2, the
// last one. The list must not be empty, as n = 0 would divide by zero. The result refers into the
// list and lives no longer than it.
const std::string& pick(const std::vector<std::string>& list, int seed) {
  const auto n = static_cast<int>(list.size());
  return list[static_cast<std::size_t>(((seed % n) + n) % n)];
}

Part treeProp(std::string name, glm::vec3 at) {
  Part p = prefabAt(std::move(name), "prefabs/props/tree.json", at, 0.0f);
  p.collider = cylinder(0.2f, 2.0f);
  return p;
}

Part lampProp(std::string name, glm::vec3 at, float yaw) {
  Part p = prefabAt(std::move(name), "prefabs/props/street_lamp.json", at, yaw);
  p.collider = cylinder(0.12f, 5.0f);
  return p;
}

Part benchProp(std::string name, glm::vec3 at, float yaw) {
  Part p = prefabAt(std::move(name), "prefabs/city/bench.json", at, yaw);
  p.collider = box({1.6f, 0.95f, 0.5f}, {0.0f, 0.47f, 0.0f});
  return p;
}

Part bollardProp(std::string name, glm::vec3 at) {
  Part p = prefabAt(std::move(name), "prefabs/city/bollard.json", at, 0.0f);
  p.collider = cylinder(0.13f, 0.95f);
  return p;
}

Part planterProp(std::string name, glm::vec3 at) {
  Part p = solidBox(std::move(name), at + glm::vec3(0.0f, 0.3f, 0.0f), {1.2f, 0.6f, 1.2f},
                    "#b7b1a5", "concrete");
  // Its underside is at 0.275 from the box's centre, a little below the top at 0.3, so there is no
  // gap between them.
  p.children.push_back(flatBox("Shrub", {0.0f, 0.45f, 0.0f}, {1.0f, 0.35f, 1.0f}, "#4b8f3a"));
  return p;
}

Part coneProp(std::string name, glm::vec3 at) {
  Part p = prefabAt(std::move(name), "prefabs/props/traffic_cone.json", at, 0.0f);
  // addPartBodies copies the tag to the physics body.
  p.tag = "hurdle";
  p.collider = cylinder(0.22f, 0.75f);
  return p;
}

Part barrierProp(std::string name, glm::vec3 at, float yaw) {
  Part p = prefabAt(std::move(name), "prefabs/city/barrier.json", at, yaw);
  p.tag = "hurdle";
  p.collider = box({2.0f, 1.0f, 0.5f}, {0.0f, 0.5f, 0.0f});
  return p;
}

namespace {

// A body style for a parked car, fixed by its name so a level looks the same on every build.
// Every style fits the one collider below.
const char* parkedCarStyle(const std::string& name) {
  // The plain car is listed twice, which gives it two of the four slots.
  static constexpr std::array kStyles{
      "prefabs/vehicles/parked_car.json", "prefabs/vehicles/parked_hatchback.json",
      "prefabs/vehicles/parked_car.json", "prefabs/vehicles/parked_suv.json"};
  // The 32-bit FNV-1a hash, written out because std::hash may differ between libraries. Unsigned
  // overflow wraps by the rules of the language, and the cast to unsigned char gives the same
  // result whether char is signed or not.
  std::uint32_t h = 2166136261u;
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return kStyles[h % kStyles.size()];
}

}  // namespace

Part parkedCarProp(std::string name, glm::vec3 at, float yaw, const std::string& paint) {
  // Must come before the next line, which moves the name away.
  const char* style = parkedCarStyle(name);
  Part p = prefabAt(std::move(name), style, at, yaw);
  p.tag = "hurdle";
  p.collider = box({1.8f, 1.45f, 4.2f}, {0.0f, 0.75f, 0.0f});
  // The roof is painted like the body; the glass and the lamps keep the prefab's look.
  for (const char* panel : {"Body", "Roof"}) {
    // The braces make an array of one object with the fields "type" and "color".
    p.overrides[panel] =
        nlohmann::ordered_json::array({{{"type", "MeshRenderer"}, {"color", paint}}});
  }
  return p;
}

Part stallProp(std::string name, glm::vec3 at, float yaw, const std::string& awning) {
  Part p = prefabAt(std::move(name), "prefabs/city/stall.json", at, yaw);
  p.collider = box({3.8f, 2.6f, 2.1f}, {0.0f, 1.3f, 0.0f});
  p.overrides["Awning"] =
      nlohmann::ordered_json::array({{{"type", "MeshRenderer"}, {"color", awning}}});
  return p;
}

// `at` is on the ground, and one collider covers the whole stack: two layers give a box 5.2 high
// centred at 2.6. `layers` should be at least 1, which the piece builder sees to; 0 would leave a
// flat collider and no boxes.
Part containerStack(std::string name, glm::vec3 at, float yaw, int layers, int seed) {
  constexpr glm::vec3 kBox{2.44f, 2.6f, 6.06f};
  Part p;
  p.name = std::move(name);
  p.position = at;
  p.yaw = yaw;
  p.collider = box({kBox.x, kBox.y * static_cast<float>(layers), kBox.z},
                   {0.0f, kBox.y * static_cast<float>(layers) * 0.5f, 0.0f});
  for (int i = 0; i < layers; ++i) {
    // Steps of 3 through eight paints, so neighbouring layers differ: seed 1 gives entries 7, 2
    // and 5.
    const std::string& paint = pick(kContainerPaints, seed * 7 + i * 3);
    const float y = kBox.y * (static_cast<float>(i) + 0.5f);
    Part c = flatBox("Box" + std::to_string(i), {0.0f, y, 0.0f}, kBox, paint, "concrete");
    for (int r = 0; r < 2; ++r) {
      const float side = r == 0 ? 1.0f : -1.0f;
      // One rib on each long side, 0.04 thick with its centre 0.02 out, so its inner face touches
      // the container's wall.
      c.children.push_back(flatBox("Rib" + std::to_string(r),
                                   {side * (kBox.x * 0.5f + 0.02f), 0.0f, 0.0f},
                                   {0.04f, kBox.y * 0.8f, kBox.z * 0.9f}, "#2b2b2b"));
    }
    p.children.push_back(std::move(c));
  }
  return p;
}

Part crateStack(std::string name, glm::vec3 at, float yaw, int seed) {
  Part p;
  p.name = std::move(name);
  p.position = at;
  p.yaw = yaw;
  p.collider = box({1.9f, 1.3f, 1.0f}, {0.0f, 0.65f, 0.0f});
  // Two crates stand side by side with their tops at 0.6, and the third rests on both, centred
  // over the gap.
  const std::array<glm::vec3, 3> spots{glm::vec3(-0.45f, 0.3f, 0.0f), glm::vec3(0.45f, 0.3f, 0.0f),
                                       glm::vec3(0.0f, 0.9f, 0.0f)};
  for (std::size_t i = 0; i < spots.size(); ++i) {
    // Three seeds in a row over three paints: each crate gets its own.
    p.children.push_back(flatBox("Crate" + std::to_string(i), spots[i], {0.85f, 0.6f, 0.85f},
                                 pick(kCratePaints, seed + static_cast<int>(i)), "concrete"));
  }
  return p;
}

Part mooredShip(std::string name, glm::vec3 at, int seed) {
  constexpr float kLength = 34.0f;
  constexpr float kBeam = 7.0f;
  static const std::vector<std::string> kHulls{"#1f3b57", "#7a2320", "#24524a"};
  Part ship;
  ship.name = std::move(name);
  ship.position = at;
  // The ship is built along z; this turns it so that the bow points to +x.
  ship.yaw = 90.0f;
  ship.children.push_back(
      flatBox("Hull", {0.0f, 1.2f, 0.0f}, {kBeam, 3.4f, kLength}, pick(kHulls, seed)));
  ship.children.push_back(
      flatBox("Boot", {0.0f, 0.0f, 0.0f}, {kBeam + 0.06f, 0.6f, kLength + 0.06f}, "#8f2a22"));
  // Uses the same seed as the hull, so the two match in colour.
  ship.children.push_back(
      flatBox("Bow", {0.0f, 1.2f, kLength * 0.5f + 2.0f}, {kBeam, 4.0f, 3.4f}, pick(kHulls, seed)));
  // A wedge tipped forward: its ridge becomes the stem.
  ship.children.back().mesh->shape = "wedge";
  // The pitch swaps the wedge's height and depth: its 4.0 now runs forward from z = 17, where the
  // hull ends, to 21, and its 3.4 becomes the height, equal to the hull's.
  ship.children.back().pitch = 90.0f;
  ship.children.push_back(
      flatBox("Deck", {0.0f, 2.95f, 0.0f}, {kBeam - 0.3f, 0.1f, kLength - 0.3f}, "#7b8087"));
  for (int i = 0; i < 3; ++i) {
    // One or two layers, changing from bay to bay: seed 0 gives 1, 2, 1 and seed 1 gives 2, 1, 2.
    // The lowest box is centred at 4.3, so it stands on the deck's top at 3.0.
    for (int layer = 0; layer < 1 + (seed + i) % 2; ++layer) {
      ship.children.push_back(flatBox(
          "Cargo" + std::to_string(i) + std::to_string(layer),
          {0.0f, 4.3f + 2.6f * static_cast<float>(layer), 9.0f - 6.4f * static_cast<float>(i)},
          {kBeam - 1.0f, 2.6f, 6.06f}, pick(kContainerPaints, seed * 5 + i * 3 + layer)));
    }
  }
  ship.children.push_back(
      flatBox("Bridge", {0.0f, 6.0f, -12.5f}, {kBeam - 0.6f, 6.0f, 5.0f}, "#ecebe6"));
  ship.children.push_back(
      flatBox("BridgeWindows", {0.0f, 8.0f, -12.5f}, {kBeam - 0.5f, 0.9f, 5.1f}, "#34465a"));
  // back() is the windows, so this has to stay right after they are added.
  ship.children.back().mesh->skyReflect = 0.4f;
  ship.children.push_back(flatBox("Funnel", {0.0f, 10.5f, -14.0f}, {1.8f, 3.0f, 1.8f}, "#d9822b"));
  return ship;
}

Part craneProp(std::string name, glm::vec3 at, float yaw) {
  Part p = prefabAt(std::move(name), "prefabs/city/crane.json", at, yaw);
  int i = 0;
  // One collider for each leg instead of one around the crane, so the space between them stays
  // open: 9.2 by 5.2. As children they turn with the crane's yaw.
  for (const glm::vec2 leg :
       {glm::vec2(5, 3), glm::vec2(-5, 3), glm::vec2(5, -3), glm::vec2(-5, -3)}) {
    Part l;
    l.name = "LegHit" + std::to_string(i++);
    l.position = {leg.x, 0.0f, leg.y};
    l.collider = box({0.8f, 4.0f, 0.8f}, {0.0f, 2.0f, 0.0f});
    p.children.push_back(std::move(l));
  }
  return p;
}

}  // namespace qv::levelgen
