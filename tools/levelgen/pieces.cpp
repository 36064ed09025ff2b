/*
 * Runs one PieceBuilder over a plan's pieces and returns the parts it gathered. build picks a
 * branch by the piece's kind; most branches call a prop function, while grids, buildings and car
 * rows have their own steps. One running count numbers the names and also shifts the paint of cars
 * without a colour. The order of the pieces therefore affects how later ones look, not only where
 * they stand in the list.
 */
#include "levelgen/pieces.h"

#include "levelgen/city_layout.h"
#include "levelgen/landmarks.h"
#include "levelgen/props.h"
#include "levelgen/traffic.h"

namespace qv::levelgen {
namespace {

const std::vector<std::string> kCarPaints{"#c0392b", "#2e86c1", "#f4f6f7", "#1c2833", "#f1c40f",
                                          "#27ae60", "#7f8c8d", "#8e44ad", "#d35400"};

// A plan point is [x, z]: its second number becomes z, and the height comes from the elevation.
glm::vec3 ground(glm::vec2 at, float elevation) {
  return {at.x, elevation, at.y};
}

// Chosen axis by axis, with zero meaning "use the default": a wall of size {0, 3, 0} becomes {4,
// 3, 0.3}.
glm::vec3 sizeOr(glm::vec3 size, glm::vec3 fallback) {
  return {size.x > 0 ? size.x : fallback.x, size.y > 0 ? size.y : fallback.y,
          size.z > 0 ? size.z : fallback.z};
}

class PieceBuilder {
 public:
  PieceBuilder(const std::string& area, std::string prefix)
      : palette_(paletteFor(area)), area_(area), prefix_(std::move(prefix)) {}

  // Each call uses up a number, so call it once for a part.
  std::string name(const std::string& what) { return prefix_ + what + std::to_string(count_++); }

  void build(const Piece& p) {
    const glm::vec3 at = ground(p.at, p.elevation);
    const std::string& k = p.kind;
    if (k == "cityGrid") {
      // These parts get their names in buildCityGrid, so the running count does not move.
      for (Part& part : buildCityGrid(p, area_)) out_.push_back(std::move(part));
    } else if (k == "building") {
      building(p);
    } else if (k == "wall") {
      const glm::vec3 s = sizeOr(p.size, {4.0f, 1.2f, 0.3f});
      // A box is placed by its centre; lifting it by half its height, 0.6 for the default 1.2,
      // stands it on the ground.
      out_.push_back(solidBox(name("Wall"), at + glm::vec3(0, s.y * 0.5f, 0), s,
                              p.color.empty() ? "#c9c4b8" : p.color, "concrete", p.heading));
    } else if (k == "cone") {
      out_.push_back(coneProp(name("Cone"), at));
    } else if (k == "coneRow") {
      // At least two, or n - 1 below would divide by zero. Both ends get a cone: five cones stand
      // at t = 0, 0.25, 0.5, 0.75 and 1.
      const int n = std::max(p.count, 2);
      for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        out_.push_back(coneProp(name("Cone"), ground(p.at + (p.to - p.at) * t, p.elevation)));
      }
    } else if (k == "barrier") {
      out_.push_back(barrierProp(name("Barrier"), at, p.heading));
    } else if (k == "parkedCar") {
      // The paint depends on the running count, so it is picked before the name takes one.
      const std::string paint = paintOf(p);
      out_.push_back(parkedCarProp(name("Car"), at, p.heading, paint));
    } else if (k == "traffic") {
      const std::string paint = paintOf(p);
      out_.push_back(trafficProp(name("Traffic"), p, area_, paint));
    } else if (k == "carRow") {
      carRow(p);
    } else if (k == "tree") {
      out_.push_back(treeProp(name("Tree"), at));
    } else if (k == "lamp") {
      out_.push_back(lampProp(name("Lamp"), at, p.heading));
    } else if (k == "bench") {
      out_.push_back(benchProp(name("Bench"), at, p.heading));
    } else if (k == "crates") {
      out_.push_back(crateStack(name("Crates"), at, p.heading, p.seed));
    } else if (k == "container") {
      out_.push_back(
          containerStack(name("Containers"), at, p.heading, std::max(p.count, 1), p.seed));
    } else if (k == "stall") {
      out_.push_back(
          stallProp(name("Stall"), at, p.heading, p.color.empty() ? palette_.accent : p.color));
    } else if (k == "island") {
      const glm::vec3 s = sizeOr(p.size, {2.0f, 0.4f, 8.0f});
      Part island = solidBox(name("Island"), at + glm::vec3(0, s.y * 0.5f, 0), s, "#c9c4b8",
                             "concrete", p.heading);
      // The lawn is placed from the island's centre: at the default height it spans 0.2 to 0.22,
      // resting on the top. It is 0.15 short of each edge, which leaves a kerb showing.
      island.children.push_back(flatBox("Lawn", {0, s.y * 0.5f + 0.01f, 0},
                                        {s.x - 0.3f, 0.02f, s.z - 0.3f}, "#5e9a45", "grass"));
      out_.push_back(std::move(island));
    } else if (k == "crane") {
      out_.push_back(craneProp(name("Crane"), at, p.heading));
    } else if (k == "gantryCrane") {
      out_.push_back(gantryCrane(name("GantryCrane"), at, p.heading));
    } else if (k == "paint") {
      // Only x and z of the size are used.
      const glm::vec3 s = sizeOr(p.size, {0.15f, 0.0f, 3.0f});
      out_.push_back(paint(name("Paint"), at + glm::vec3(0, 0.024f, 0), {s.x, s.z}, p.heading,
                           p.color.empty() ? "#f2f2ee" : p.color));
    } else if (k == "bollard") {
      out_.push_back(bollardProp(name("Bollard"), at));
    } else if (k == "planter") {
      out_.push_back(planterProp(name("Planter"), at));
    }
  }

  // Empties the builder, so it comes after the last build.
  std::vector<Part> take() { return std::move(out_); }

 private:
  // Adding the count gives neighbours with equal seeds different paints.
  [[nodiscard]] const std::string& paintOf(const Piece& p) const {
    return p.color.empty() ? pick(kCarPaints, p.seed + count_) : p.color;
  }

  void building(const Piece& p) {
    const glm::vec3 s = sizeOr(p.size, {10.0f, 12.0f, 10.0f});
    // Picked by the seed alone, so pieces added earlier in the plan do not repaint the building.
    const std::string& paint = p.color.empty() ? pick(palette_.walls, p.seed) : p.color;
    Part b = solidBox(name("Building"), ground(p.at, p.elevation) + glm::vec3(0, s.y * 0.5f, 0), s,
                      paint, area_ == "harbour" ? "concrete" : "brick", p.heading);
    // Children are placed from the building's centre. With the default height of 12 the roof's
    // centre is at 6.15 and its underside at 6, flush with the walls' top.
    b.children.push_back(flatBox("Roof", {0.0f, s.y * 0.5f + 0.15f, 0.0f},
                                 {s.x + 0.4f, 0.3f, s.z + 0.4f}, palette_.roof, "concrete"));
    // Spans 0.5 to 3.1 above the foot of the building and stands out 0.05 on each side, so the
    // glass is not buried in the walls.
    b.children.push_back(flatBox("Shopfront", {0.0f, -s.y * 0.5f + 1.8f, 0.0f},
                                 {s.x + 0.1f, 2.6f, s.z + 0.1f}, "#2c3e50", "glass"));
    out_.push_back(std::move(b));
  }

  // One car a 'c' of the pattern, bays side by side across the heading.
  void carRow(const Piece& p) {
    // For a car row, size.x is the distance between bays.
    const float spacing = p.size.x > 0 ? p.size.x : kBayWidth;
    const auto n = static_cast<float>(p.pattern.size());
    Place row{p.at, p.heading, p.elevation};
    // Empty bays still take up their width, and the row is centred on `at`: three bays 2.5 apart
    // have x = 2.5, 0 and -2.5.
    for (std::size_t i = 0; i < p.pattern.size(); ++i) {
      if (p.pattern[i] != 'c') continue;
      // The first letter is the leftmost bay as seen by a driver parked in the row.
      const float x = (n - 1.0f) * 0.5f * spacing - static_cast<float>(i) * spacing;
      const glm::vec2 spot = localToGround(row, {x, 0.0f});
      // Steps of 5 through nine paints share no factor, so nine bays in a row all get different
      // paints.
      out_.push_back(parkedCarProp(name("Car"), ground(spot, p.elevation), p.heading,
                                   pick(kCarPaints, p.seed + static_cast<int>(i) * 5)));
    }
  }

  // A reference: the palette that paletteFor returns must outlive the builder.
  const Palette& palette_;
  std::string area_;
  std::string prefix_;
  int count_ = 0;
  std::vector<Part> out_;
};

}  // namespace

std::vector<Part> buildPieces(const std::vector<Piece>& pieces, const std::string& area,
                              const std::string& prefix) {
  PieceBuilder b(area, prefix);
  for (const Piece& p : pieces) b.build(p);
  return b.take();
}

}  // namespace qv::levelgen
