#include "levelgen/building_styles.h"

#include <algorithm>
#include <vector>

#include "levelgen/props.h"

namespace qv::levelgen {
namespace {

constexpr float kStorey = 3.4f;
constexpr const char* kWindowBand = "#34465a";

// A band round all four walls at height y above the ground (the body's centre is at h / 2).
Part band(const char* name, const BuildingLot& lot, float y, float tall, float proud,
          const std::string& colour, const std::string& texture = "") {
  return flatBox(name, {0.0f, y - lot.height * 0.5f, 0.0f},
                 {lot.width + proud, tall, lot.depth + proud}, colour, texture);
}

Part body(const BuildingLot& lot, const std::string& colour, const std::string& texture) {
  return solidBox(lot.name, lot.base + glm::vec3(0.0f, lot.height * 0.5f, 0.0f),
                  {lot.width, lot.height, lot.depth}, colour, texture);
}

Part flatRoof(const BuildingLot& lot, const std::string& colour) {
  return flatBox("Roof", {0.0f, lot.height * 0.5f + 0.15f, 0.0f},
                 {lot.width + 0.4f, 0.3f, lot.depth + 0.4f}, colour, "concrete");
}

// Glazing that mirrors the sky a little: dark from straight on, bright at a slant.
Part glazing(Part p, float reflect) {
  p.mesh->specular = 0.8f;
  p.mesh->skyReflect = reflect;
  return p;
}

// Brick with a row of windows on every storey above the shops.
Part brickBlock(const Palette& palette, const BuildingLot& lot) {
  Part b = body(lot, pick(palette.walls, lot.seed), "brick");
  b.children.push_back(flatRoof(lot, palette.roof));
  b.children.push_back(glazing(band("Shopfront", lot, 1.6f, 2.6f, 0.1f, "#2c3e50", "glass"), 0.3f));
  b.children.push_back(band("Fascia", lot, 3.3f, 0.4f, 0.2f, pick(palette.walls, lot.seed + 3)));
  int floor = 0;
  for (float y = 3.5f + kStorey * 0.55f; y < lot.height - 1.2f; y += kStorey) {
    b.children.push_back(glazing(
        band(("Windows" + std::to_string(floor++)).c_str(), lot, y, 1.5f, 0.08f, kWindowBand),
        0.45f));
  }
  return b;
}

// A glass office: the facade texture draws its storeys, stone bands tie every fourth.
Part glassOffice(const Palette& palette, const BuildingLot& lot) {
  Part b = glazing(body(lot, "#c9d8e6", "glass"), 0.35f);
  b.children.push_back(flatRoof(lot, palette.roof));
  int n = 0;
  for (float y = 4.0f * 4.0f; y < lot.height - 2.0f; y += 4.0f * 4.0f) {
    b.children.push_back(
        band(("FloorBand" + std::to_string(n++)).c_str(), lot, y, 0.5f, 0.14f, "#d7d2c8"));
  }
  b.children.push_back(band("Podium", lot, 2.0f, 4.0f, 0.2f, "#5d6670", "concrete"));
  return b;
}

// A harbour shed: concrete, a painted band under the eaves, loading doors on two sides and
// vents on the roof.
Part harbourShed(const Palette& palette, const BuildingLot& lot) {
  Part b = body(lot, pick(palette.walls, lot.seed), "concrete");
  b.children.push_back(flatRoof(lot, palette.roof));
  b.children.push_back(
      band("Stripe", lot, lot.height - 1.2f, 0.9f, 0.1f, pick(palette.trims, lot.seed)));
  b.children.push_back(band("Plinth", lot, 0.6f, 1.2f, 0.12f, "#6d6f70", "concrete"));
  for (float side : {-1.0f, 1.0f}) {
    b.children.push_back(flatBox(
        "Door", {0.0f, 2.3f - lot.height * 0.5f, side * (lot.depth * 0.5f + 0.04f)},
        {std::min(5.0f, lot.width * 0.5f), 4.6f, 0.08f}, pick(palette.trims, lot.seed + 1)));
  }
  for (int i = 0; i < 2; ++i) {
    b.children.push_back(
        flatBox("Vent", {(i == 0 ? -0.25f : 0.25f) * lot.width, lot.height * 0.5f + 0.8f, 0.0f},
                {1.4f, 1.3f, 1.4f}, "#8b9095"));
  }
  return b;
}

// A sloping awning over the shop front on one side of a market house.
Part awning(const BuildingLot& lot, float side, bool alongX, const std::string& colour) {
  constexpr float kOut = 1.6f;
  const float face = (alongX ? lot.depth : lot.width) * 0.5f + kOut * 0.5f;
  const float length = (alongX ? lot.width : lot.depth) - 1.0f;
  Part a =
      flatBox("Awning",
              {alongX ? 0.0f : side * face, 3.1f - lot.height * 0.5f, alongX ? side * face : 0.0f},
              {length, 0.12f, kOut}, colour, "", alongX ? 0.0f : 90.0f);
  // Tilted down and away from the wall: the node's pitch turns about its own x.
  a.pitch = side * (alongX ? 14.0f : -14.0f);
  return a;
}

// Warm stone, dark windows with a lighter sill course, a pitched tiled roof and awnings.
Part marketHouse(const Palette& palette, const BuildingLot& lot) {
  Part b = body(lot, pick(palette.walls, lot.seed), "concrete");
  const bool ridgeAlongZ = lot.depth >= lot.width;
  Part roof = flatBox("Roof", {0.0f, lot.height * 0.5f + 1.1f, 0.0f},
                      {(ridgeAlongZ ? lot.width : lot.depth) + 0.6f, 2.2f,
                       (ridgeAlongZ ? lot.depth : lot.width) + 0.6f},
                      palette.roof, "", ridgeAlongZ ? 0.0f : 90.0f);
  roof.mesh->shape = "wedge";
  b.children.push_back(std::move(roof));
  b.children.push_back(band("Shopfront", lot, 1.4f, 2.2f, 0.1f, "#4a3a2e"));
  int floor = 0;
  for (float y = 3.6f + kStorey * 0.5f; y < lot.height - 1.0f; y += kStorey) {
    const std::string n = std::to_string(floor++);
    b.children.push_back(band(("Windows" + n).c_str(), lot, y, 1.3f, 0.06f, "#4d3b30"));
    b.children.push_back(band(("Sill" + n).c_str(), lot, y - 0.8f, 0.18f, 0.16f, "#efe3c8"));
  }
  const bool alongX = lot.width >= lot.depth;
  for (float side : {-1.0f, 1.0f}) {
    b.children.push_back(
        awning(lot, side, alongX, pick(palette.trims, lot.seed + (side > 0 ? 1 : 2))));
  }
  return b;
}

}  // namespace

Part styledBuilding(const std::string& area, const Palette& palette, const BuildingLot& lot) {
  if (area == "harbour") return harbourShed(palette, lot);
  if (area == "market") return marketHouse(palette, lot);
  return lot.glass ? glassOffice(palette, lot) : brickBlock(palette, lot);
}

Part glassTower(const BuildingLot& lot) {
  Part t = glazing(body(lot, "#b7cde0", "glass"), 0.4f);
  int n = 0;
  for (float y = 12.0f; y < lot.height - 3.0f; y += 12.0f) {
    t.children.push_back(
        band(("FloorBand" + std::to_string(n++)).c_str(), lot, y, 0.6f, 0.16f, "#e4e0d8"));
  }
  t.children.push_back(band("Lobby", lot, 2.5f, 5.0f, 0.3f, "#4a525c", "concrete"));
  // The crown: a narrower top storey and a mast.
  const float top = lot.height * 0.5f;
  t.children.push_back(
      glazing(flatBox("Crown", {0.0f, top + 2.0f, 0.0f}, {lot.width * 0.7f, 4.0f, lot.depth * 0.7f},
                      "#9fb8cc", "glass"),
              0.4f));
  t.children.push_back(flatBox("Mast", {0.0f, top + 7.0f, 0.0f}, {0.4f, 6.0f, 0.4f}, "#c8c8c8"));
  return t;
}

}  // namespace qv::levelgen
