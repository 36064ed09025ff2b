#include "levelgen/city_layout.h"

#include <cmath>
#include <map>

#include "levelgen/building_styles.h"
#include "levelgen/landmarks.h"
#include "levelgen/props.h"

namespace qv::levelgen {
namespace {

constexpr float kHalf = kBlockSize * 0.5f;                    // 14 m
constexpr float kSlab = 0.14f;                                // pavement height
constexpr float kLotRowZ = kHalf - 0.6f - kBayLength * 0.5f;  // 10.7 m
constexpr float kAisle = 8.0f;                                // lot entrances span z in -8..8

const std::map<std::string, Palette>& palettes() {
  static const std::map<std::string, Palette> p{
      // Brick tints over the brick texture: reds, browns and a sooty one.
      {"downtown",
       {{"#f2dccd", "#d8b49e", "#c49a86", "#e9c6ae", "#a8806e", "#f4e6d8"},
        "#6f9d4f",
        "grass",
        "#bdb8ad",
        "#3b3f45",
        "#c0392b",
        {"#2e4a62", "#7a1f1f", "#2f5d4a"}}},
      // Weathered concrete and painted steel.
      {"harbour",
       {{"#8a949c", "#a7a08f", "#7b8790", "#9aa59c", "#b4a58c"},
        "#a39f94",
        "concrete",
        "#b0aba0",
        "#4a4f55",
        "#d9822b",
        {"#2f6c9e", "#b8412c", "#3c8a4e", "#d18a2a", "#1f4f6e"}}},
      // Warm sandstone under terracotta, awnings in market colours.
      {"market",
       {{"#ecd2a8", "#e2bc8e", "#f2dfbc", "#d9ad80", "#eac79c"},
        "#7fa35a",
        "grass",
        "#d6c6a8",
        "#b4583a",
        "#d8402f",
        {"#d8402f", "#2f7fc1", "#3f9a4a", "#e0a526", "#8e44ad", "#e06a2a"}}},
  };
  return p;
}

// Collects the parts of one block in the block's own frame, then moves them to its centre.
class BlockBuilder {
 public:
  BlockBuilder(std::string prefix, glm::vec2 centre, const std::string& area, int seed)
      : prefix_(std::move(prefix)),
        centre_(centre),
        area_(area),
        palette_(paletteFor(area)),
        seed_(seed) {}

  std::string name(const std::string& what) { return prefix_ + what + std::to_string(count_++); }
  glm::vec3 at(float x, float y, float z) const { return {centre_.x + x, y, centre_.y + z}; }
  int seed() const { return seed_; }
  const Palette& palette() const { return palette_; }
  void add(Part p) { parts_.push_back(std::move(p)); }
  std::vector<Part> take() { return std::move(parts_); }

  // Pavement over x0..x1, z0..z1 of the block.
  // Solid, so a car driven over the kerb climbs it.
  void pavement(float x0, float x1, float z0, float z1) {
    add(solidBox(name("Pavement"), at((x0 + x1) * 0.5f, kSlab * 0.5f, (z0 + z1) * 0.5f),
                 {x1 - x0, kSlab, z1 - z0}, palette_.paving, "concrete"));
  }

  // A building in the area's style over a w x d footprint.
  void building(float x, float z, float w, float d, float h, bool glass, int s) {
    add(styledBuilding(
        area_, palette_,
        {name("Building"), at(x, 0.0f, z), w, d, h, s, glass && area_ == "downtown"}));
  }

  void treesAlongEdges() {
    for (float side : {-1.0f, 1.0f}) {
      for (float along : {-7.0f, 7.0f}) {
        add(treeProp(name("Tree"), at(along, kSlab, side * (kHalf - 1.4f))));
        add(treeProp(name("Tree"), at(side * (kHalf - 1.4f), kSlab, along)));
      }
    }
  }

  void lampsAtCorners() {
    for (float sx : {-1.0f, 1.0f}) {
      for (float sz : {-1.0f, 1.0f}) {
        const float yaw = std::atan2(sx, sz) * 57.29578f;
        add(lampProp(name("Lamp"), at(sx * (kHalf - 0.8f), kSlab, sz * (kHalf - 0.8f)), yaw));
      }
    }
  }

  // A row of painted bays centred on x = 0 at row centre z, cars facing `yaw`.
  void bayRow(float z, float yaw, int bays) {
    const float half = kBayWidth * static_cast<float>(bays) * 0.5f;
    const float dir = yaw == 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i <= bays; ++i) {
      const float x = -half + kBayWidth * static_cast<float>(i);
      add(paint(name("BayLine"), at(x, 0.024f, z), {0.12f, kBayLength}, 0.0f));
    }
    add(paint(name("BayEnd"), at(0.0f, 0.024f, z + dir * kBayLength * 0.5f),
              {half * 2.0f + 0.12f, 0.12f}, 0.0f));
  }

  void hedge(float x0, float x1, float z0, float z1) {
    Part h = solidBox(name("Hedge"), at((x0 + x1) * 0.5f, 0.45f, (z0 + z1) * 0.5f),
                      {x1 - x0, 0.9f, z1 - z0}, "#3f7f34");
    add(std::move(h));
  }

  // Entrances on the west and east sides, hedges elsewhere.
  void lotEdges(bool north, bool south) {
    if (north) hedge(-kHalf, kHalf, kHalf - 0.6f, kHalf);
    if (south) hedge(-kHalf, kHalf, -kHalf, -kHalf + 0.6f);
    for (float side : {-1.0f, 1.0f}) {
      const float x0 = side < 0 ? -kHalf : kHalf - 0.6f;
      if (north) hedge(x0, x0 + 0.6f, kAisle, kHalf - 0.6f);
      hedge(x0, x0 + 0.6f, -kHalf + (south ? 0.6f : 0.0f), -kAisle);
    }
  }

  void lotSurface(const std::string& color) {
    add(flatBox(name("LotFloor"), at(0.0f, 0.012f, 0.0f), {kBlockSize, 0.02f, kBlockSize}, color,
                "asphalt"));
  }

 private:
  std::string prefix_;
  glm::vec2 centre_;
  const std::string& area_;
  const Palette& palette_;
  int seed_;
  int count_ = 0;
  std::vector<Part> parts_;
};

float heightFor(int seed, float low, float high) {
  const int r = static_cast<int>(((static_cast<unsigned>(seed) * 2654435761U) >> 8) % 1000U);
  return low + (high - low) * static_cast<float>(r) / 999.0f;
}

// Each area builds to its own height: downtown tall, the harbour's sheds low, the market's
// houses of a few storeys.
struct Heights {
  float low, high;
};
Heights heightsFor(const std::string& area) {
  if (area == "harbour") return {7.0f, 16.0f};
  if (area == "market") return {8.0f, 17.0f};
  return {12.0f, 36.0f};
}

void buildingsBlock(BlockBuilder& b, const std::string& area) {
  const float inner = kHalf - kWalkWidth;  // 11 m
  b.pavement(-kHalf, kHalf, -kHalf, kHalf);
  const Heights h = heightsFor(area);
  const int s = b.seed();
  if (s % 2 == 0) {
    b.building(-inner * 0.5f, 0.0f, inner - 0.2f, inner * 2.0f, heightFor(s, h.low, h.high), false,
               s);
    b.building(inner * 0.5f, 0.0f, inner - 0.2f, inner * 2.0f, heightFor(s + 1, h.low, h.high),
               s % 4 == 0, s + 1);
  } else {
    b.building(0.0f, -inner * 0.5f, inner * 2.0f, inner - 0.2f, heightFor(s, h.low, h.high),
               s % 3 == 0, s);
    b.building(0.0f, inner * 0.5f, inner * 2.0f, inner - 0.2f, heightFor(s + 1, h.low, h.high),
               false, s + 2);
  }
  b.treesAlongEdges();
  b.lampsAtCorners();
}

void towerBlock(BlockBuilder& b, const std::string& area) {
  b.pavement(-kHalf, kHalf, -kHalf, kHalf);
  const float h = heightFor(b.seed(), 40, 66);
  if (area == "downtown") {
    b.add(glassTower({b.name("Tower"), b.at(0.0f, 0.0f, 0.0f), 20.0f, 20.0f, h, b.seed()}));
  } else {
    b.building(0.0f, 0.0f, 20.0f, 20.0f, h * 0.5f, false, b.seed());
  }
  b.lampsAtCorners();
}

// The downtown landmark on its plaza: the spire tower, on a tower block's footprint.
void spireBlock(BlockBuilder& b) {
  b.pavement(-kHalf, kHalf, -kHalf, kHalf);
  b.add(spireTower(b.name("SpireTower"), b.at(0.0f, kSlab, 0.0f)));
  b.lampsAtCorners();
}

// Two buildings with a 6 m lane between them, open to the north and south streets.
void alleyBlock(BlockBuilder& b, const std::string& area) {
  const Heights h = heightsFor(area);
  b.pavement(-kHalf, -3.0f, -kHalf, kHalf);
  b.pavement(3.0f, kHalf, -kHalf, kHalf);
  b.building(-7.1f, 0.0f, 7.8f, 22.0f, heightFor(b.seed(), h.low, h.high * 0.8f), false, b.seed());
  b.building(7.1f, 0.0f, 7.8f, 22.0f, heightFor(b.seed() + 5, h.low, h.high), false, b.seed() + 1);
  b.add(paint(b.name("LaneEdge"), b.at(-2.7f, 0.024f, 0.0f), {0.12f, kBlockSize}, 0.0f, "#e8c547"));
  b.add(paint(b.name("LaneEdge"), b.at(2.7f, 0.024f, 0.0f), {0.12f, kBlockSize}, 0.0f, "#e8c547"));
}

void lotBlock(BlockBuilder& b) {
  b.lotSurface("#5b5f63");
  b.bayRow(kLotRowZ, 0.0f, 8);
  b.bayRow(-kLotRowZ, 180.0f, 8);
  b.lotEdges(true, true);
  b.add(lampProp(b.name("Lamp"), b.at(-kHalf + 0.3f, 0.0f, kHalf - 0.3f), 135.0f));
  b.add(lampProp(b.name("Lamp"), b.at(kHalf - 0.3f, 0.0f, -kHalf + 0.3f), -45.0f));
}

// Stalls (market) or containers (harbour) in the north half; a row of bays to the south.
void yardBlock(BlockBuilder& b, const std::string& area) {
  b.lotSurface(area == "market" ? "#8c8478" : "#60646a");
  b.bayRow(-kLotRowZ, 180.0f, 8);
  b.lotEdges(false, true);
  if (area == "market") {
    b.add(flatBox(b.name("Square"), b.at(0.0f, 0.03f, 7.5f), {kBlockSize, 0.04f, 13.0f},
                  b.palette().paving, "checker"));
    for (int row = 0; row < 2; ++row) {
      for (int col = 0; col < 3; ++col) {
        const float x = -8.6f + 8.6f * static_cast<float>(col);
        const float z = 5.2f + 5.6f * static_cast<float>(row);
        b.add(stallProp(b.name("Stall"), b.at(x, 0.0f, z), row == 0 ? 180.0f : 0.0f,
                        pick({"#d8402f", "#2f7fc1", "#3f9a4a", "#e0a526", "#8e44ad"},
                             b.seed() + row * 3 + col)));
        b.add(crateStack(b.name("Crates"), b.at(x + 3.0f, 0.0f, z), 90.0f, b.seed() + col));
      }
    }
  } else {
    for (int row = 0; row < 2; ++row) {
      for (int col = 0; col < 4; ++col) {
        const float x = -9.6f + 6.4f * static_cast<float>(col);
        const float z = 5.2f + 5.4f * static_cast<float>(row);
        const int layers = 1 + (b.seed() + row * 5 + col * 3) % 3;
        b.add(containerStack(b.name("Containers"), b.at(x, 0.0f, z), 90.0f, layers,
                             b.seed() + row * 4 + col));
      }
    }
  }
  // The yard's north side is closed by a wall, its open sides by planters.
  b.hedge(-kHalf, kHalf, kHalf - 0.6f, kHalf);
  for (float side : {-1.0f, 1.0f}) {
    for (float z : {3.0f, 7.0f, 11.0f})
      b.add(planterProp(b.name("Planter"), b.at(side * (kHalf - 0.8f), 0.0f, z)));
  }
}

// A multilevel block: a ramp on the west side climbs north to a deck over the north half.
void deckBlock(BlockBuilder& b) {
  b.lotSurface("#5b5f63");
  constexpr float h = kDeckHeight;
  Part deck = solidBox(b.name("Deck"), b.at(0.0f, h * 0.5f, kHalf * 0.5f), {kBlockSize, h, kHalf},
                       "#a9a49a", "concrete");
  deck.children.push_back(flatBox("Top", {0.0f, h * 0.5f + 0.01f, 0.0f},
                                  {kBlockSize - 0.1f, 0.02f, kHalf - 0.1f}, "#6a6e72", "asphalt"));
  b.add(std::move(deck));
  // The ramp: drawn as a ramp, hit as a tilted slab whose top face is the driving surface.
  const float length = kHalf;
  const float angle = std::atan2(h, length);
  Part ramp;
  ramp.name = b.name("Ramp");
  ramp.position = b.at(-11.0f, h * 0.5f, -kHalf * 0.5f);
  MeshLook m;
  m.shape = "ramp";
  m.size = {6.0f, h, length};
  m.color = "#8d8a84";
  m.texture = "concrete";
  m.textureScale = 0.25f;
  ramp.mesh = m;
  b.add(std::move(ramp));
  Part slab;
  slab.name = b.name("RampSurface");
  // Longer at the foot only, so the slab runs into the ground there but meets the deck flush.
  const float slabLen = std::sqrt(length * length + h * h) + 0.4f;
  const float thick = 0.5f;
  const glm::vec3 along(0.0f, std::sin(angle), std::cos(angle));
  const glm::vec3 mid = b.at(-11.0f, h * 0.5f, -kHalf * 0.5f) - along * 0.2f;
  slab.position = mid - glm::vec3(0.0f, std::cos(angle), -std::sin(angle)) * (thick * 0.5f);
  slab.pitch = -angle * 57.29578f;
  HitShape c;
  c.size = {6.0f, thick, slabLen};
  slab.collider = c;
  b.add(std::move(slab));
  // Kerb walls: along the ramp's open side and round the deck, leaving the ramp's top open.
  for (float x : {-7.85f, -13.85f}) {
    b.add(solidBox(b.name("RampWall"), b.at(x, h * 0.5f + 0.45f, -kHalf * 0.5f),
                   {0.3f, h + 0.9f, kHalf}, "#c9c4b8", "concrete"));
  }
  const float top = h + 0.45f;
  b.add(solidBox(b.name("Parapet"), b.at(0.0f, top, kHalf - 0.15f), {kBlockSize, 0.9f, 0.3f},
                 "#c9c4b8", "concrete"));
  b.add(solidBox(b.name("Parapet"), b.at(-kHalf + 0.15f, top, kHalf * 0.5f), {0.3f, 0.9f, kHalf},
                 "#c9c4b8", "concrete"));
  b.add(solidBox(b.name("Parapet"), b.at(kHalf - 0.15f, top, kHalf * 0.5f), {0.3f, 0.9f, kHalf},
                 "#c9c4b8", "concrete"));
  b.add(solidBox(b.name("Parapet"), b.at(3.0f, top, 0.15f), {22.0f, 0.9f, 0.3f}, "#c9c4b8",
                 "concrete"));
  // Bays on the deck, along its north parapet.
  const float rowZ = kHalf - 0.3f - 0.4f - kBayLength * 0.5f;
  const float half = kBayWidth * 4.0f;
  for (int i = 0; i <= 8; ++i) {
    b.add(paint(b.name("DeckLine"),
                b.at(-half + kBayWidth * static_cast<float>(i), h + 0.025f, rowZ),
                {0.12f, kBayLength}, 0.0f));
  }
  // Bays at street level along the deck's south face, open to the street to the south.
  for (int i = 0; i <= 7; ++i) {
    b.add(paint(b.name("GroundLine"),
                b.at(-7.4f + kBayWidth * static_cast<float>(i), 0.024f, -kBayLength * 0.5f),
                {0.12f, kBayLength}, 0.0f));
  }
}

// A park: lawn, trees, benches and a fountain in the middle, or the market's clock tower.
void parkBlock(BlockBuilder& b, bool clock) {
  b.add(solidBox(b.name("Lawn"), b.at(0.0f, kSlab * 0.5f, 0.0f), {kBlockSize, kSlab, kBlockSize},
                 "#5e9a45", "grass"));
  for (int i = 0; i < 6; ++i) {
    const float x = heightFor(b.seed() + i * 11, -10.0f, 10.0f);
    const float z = heightFor(b.seed() + i * 17, -10.0f, 10.0f);
    b.add(treeProp(b.name("Tree"), b.at(x, kSlab, z)));
  }
  if (clock) {
    b.add(clockTower(b.name("ClockTower"), b.at(0.0f, kSlab, 0.0f)));
    for (float side : {-1.0f, 1.0f}) {
      b.add(benchProp(b.name("Bench"), b.at(side * 5.0f, kSlab, 0.0f), side * -90.0f));
    }
    b.lampsAtCorners();
    return;
  }
  Part fountain = solidBox(b.name("Fountain"), b.at(0.0f, 0.4f, 0.0f), {5.0f, 0.8f, 5.0f},
                           "#c9c4b8", "concrete");
  fountain.mesh->shape = "cylinder";
  fountain.mesh->segments = 20;
  fountain.collider->shape = "cylinder";
  fountain.collider->radius = 2.5f;
  fountain.collider->height = 0.8f;
  fountain.children.push_back(
      flatBox("Water", {0.0f, 0.41f, 0.0f}, {4.4f, 0.02f, 4.4f}, "#9cc8e0", "water"));
  fountain.children.back().mesh->shape = "cylinder";
  fountain.children.back().mesh->drift = {0.05f, 0.12f};
  b.add(std::move(fountain));
  for (float side : {-1.0f, 1.0f}) {
    b.add(benchProp(b.name("Bench"), b.at(side * 5.0f, kSlab, 0.0f), side * -90.0f));
  }
  b.lampsAtCorners();
}

// Water behind a quay wall with bollards: a grid of 2 m squares whose corners swell and whose
// ripples drift with the tide, cheap enough to cover the harbour's whole north edge.
void waterBlock(BlockBuilder& b) {
  Part water = flatBox(b.name("Water"), b.at(0.0f, 0.14f, 0.0f),
                       {kBlockSize + 12.0f, 0.02f, kBlockSize}, "#b9d3e0", "water");
  water.mesh->shape = "grid";
  water.mesh->bevel = 2.0f;
  water.mesh->textureScale = 1.0f / 6.0f;
  water.mesh->specular = 0.9f;
  water.mesh->skyReflect = 0.3f;
  water.mesh->drift = {0.18f, 0.32f};
  water.mesh->swell = 0.07f;
  b.add(std::move(water));
  if (b.seed() % 2 == 0) b.add(mooredShip(b.name("Ship"), b.at(0.0f, 0.0f, 6.0f), b.seed()));
  b.add(solidBox(b.name("QuayWall"), b.at(0.0f, 0.3f, -kHalf + 0.3f),
                 {kBlockSize + 12.0f, 0.6f, 0.6f}, "#8d8a84", "concrete"));
  for (int i = 0; i < 8; ++i) {
    b.add(bollardProp(b.name("Bollard"),
                      b.at(-17.5f + 5.0f * static_cast<float>(i), 0.0f, -kHalf - 0.6f)));
  }
}

void warehouseBlock(BlockBuilder& b) {
  b.pavement(-kHalf, kHalf, -kHalf, kHalf);
  const float h = heightFor(b.seed(), 8, 12);
  Part w = solidBox(b.name("Warehouse"), b.at(0.0f, h * 0.5f, 0.0f), {22.0f, h, 22.0f},
                    pick(b.palette().walls, b.seed()), "concrete");
  w.children.push_back(
      flatBox("Roof", {0.0f, h * 0.5f + 0.6f, 0.0f}, {22.4f, 1.2f, 22.4f}, b.palette().roof));
  w.children.back().mesh->shape = "wedge";
  for (int i = 0; i < 3; ++i) {
    w.children.push_back(flatBox("Door" + std::to_string(i),
                                 {-7.0f + 7.0f * static_cast<float>(i), -h * 0.5f + 2.2f, -11.02f},
                                 {4.5f, 4.4f, 0.06f}, b.palette().accent));
  }
  b.add(std::move(w));
  b.lampsAtCorners();
}

// Wear on one street segment, so the asphalt is not one flat grey: a drain at each kerb, tyre
// marks where cars brake for the crossing and an oil stain or two in the lane. Thin lit boxes
// just above the road, two materials for the whole city.
template <typename Spot>
void streetWear(std::vector<Part>& out, const Spot& spot, float yaw, int seed) {
  constexpr const char* kStain = "#2c2d30";
  constexpr const char* kGrate = "#55595e";
  auto decal = [&](const char* what, float across, float along, glm::vec2 size, const char* colour,
                   float turn) {
    glm::vec3 at = spot(across, along);
    at.y = 0.011f;
    out.push_back(flatBox(std::string(what) + std::to_string(seed) + std::to_string(out.size()), at,
                          {size.x, 0.01f, size.y}, colour, "", yaw + turn));
  };
  const float side = (seed % 2 == 0) ? 1.0f : -1.0f;
  decal("Drain", 5.2f, -4.0f * side, {0.5f, 0.9f}, kGrate, 0.0f);
  decal("Drain", -5.2f, 6.0f * side, {0.5f, 0.9f}, kGrate, 0.0f);
  for (float track : {-0.8f, 0.8f}) {
    decal("TyreMark", 2.4f * side + track, (kHalf - 4.2f) * side, {0.22f, 3.2f}, kStain,
          3.0f * side);
  }
  decal("OilStain", -2.5f * side, 1.5f * side, {0.9f, 1.3f}, kStain, 25.0f * side);
  if (seed % 3 == 0) decal("OilStain", 2.2f, -7.5f * side, {0.6f, 0.8f}, kStain, -40.0f);
}

// Centre dashes, edge lines and zebra crossings on the street segments between blocks.
void streetMarkings(std::vector<Part>& out, const std::vector<std::string>& rows) {
  const int n = static_cast<int>(rows.size());
  auto letter = [&](int col, int row) {
    if (col < 0 || row < 0 || col >= n || row >= n) return ' ';
    const std::string& r = rows[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(col) < r.size() ? r[static_cast<std::size_t>(col)] : ' ';
  };
  int count = 0;
  auto name = [&](const char* what) { return std::string(what) + std::to_string(count++); };
  for (int k = 0; k < n - 1; ++k) {
    const float c = blockCentre(n, k, 0).x + kBlockPitch * 0.5f;
    for (int seg = 0; seg < n; ++seg) {
      const float mid = blockCentre(n, seg, 0).x;
      for (int axis = 0; axis < 2; ++axis) {
        // A street between blocks k and k + 1, beside block `seg`: no markings by the water.
        const int row = n - 1 - seg;
        const bool wet = axis == 0
                             ? (letter(k, row) == 'W' || letter(k + 1, row) == 'W')
                             : (letter(seg, n - 1 - k) == 'W' || letter(seg, n - 2 - k) == 'W');
        if (wet) continue;
        const float yaw = axis == 0 ? 0.0f : 90.0f;
        auto spot = [&](float across, float along) {
          return axis == 0 ? glm::vec3(c + across, 0.02f, mid + along)
                           : glm::vec3(mid + along, 0.02f, c + across);
        };
        for (float along = -kHalf + 4.5f; along <= kHalf - 4.5f; along += 5.0f) {
          out.push_back(paint(name("Dash"), spot(0.0f, along), {0.15f, 2.5f}, yaw));
        }
        streetWear(out, spot, yaw, count);
        for (float end : {-1.0f, 1.0f}) {
          for (int s = 0; s < 6; ++s) {
            const float across = -4.6f + 1.85f * static_cast<float>(s);
            out.push_back(
                paint(name("Zebra"), spot(across, end * (kHalf - 1.3f)), {0.9f, 2.2f}, yaw));
          }
        }
      }
    }
  }
}

}  // namespace

const Palette& paletteFor(const std::string& area) {
  const auto& all = palettes();
  const auto it = all.find(area);
  return it != all.end() ? it->second : all.at("downtown");
}

glm::vec2 blockCentre(int n, int col, int row) {
  const float offset = (static_cast<float>(n) - 1.0f) * 0.5f;
  return {(static_cast<float>(col) - offset) * kBlockPitch,
          (offset - static_cast<float>(row)) * kBlockPitch};
}

std::vector<Part> buildCityGrid(const Piece& grid, const std::string& area) {
  std::vector<std::string> rows;
  std::string row;
  for (char ch : grid.pattern + "/") {
    if (ch == '/') {
      rows.push_back(row);
      row.clear();
    } else {
      row += ch;
    }
  }
  const int n = static_cast<int>(rows.size());
  const float extent = static_cast<float>(n) * kBlockPitch * 0.5f - kStreetWidth * 0.5f;
  std::vector<Part> out;
  out.push_back(flatBox("Asphalt", {0.0f, 0.006f, 0.0f}, {extent * 2.0f, 0.01f, extent * 2.0f},
                        "#ffffff", "asphalt"));
  streetMarkings(out, rows);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < static_cast<int>(rows[static_cast<std::size_t>(r)].size()) && c < n; ++c) {
      const char letter = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      const std::string prefix = "B" + std::to_string(r) + std::to_string(c);
      BlockBuilder b(prefix, blockCentre(n, c, r), area, grid.seed + r * 13 + c * 7);
      switch (letter) {
        case 'B':
          buildingsBlock(b, area);
          break;
        case 'T':
          towerBlock(b, area);
          break;
        case 'S':
          spireBlock(b);
          break;
        case 'Q':
          parkBlock(b, true);
          break;
        case 'A':
          alleyBlock(b, area);
          break;
        case 'L':
          lotBlock(b);
          break;
        case 'M':
        case 'C':
          yardBlock(b, letter == 'M' ? "market" : "harbour");
          break;
        case 'D':
          deckBlock(b);
          break;
        case 'P':
          parkBlock(b, false);
          break;
        case 'W':
          waterBlock(b);
          break;
        case 'K':
          warehouseBlock(b);
          break;
        default:
          break;
      }
      for (Part& p : b.take()) out.push_back(std::move(p));
    }
  }
  return out;
}

}  // namespace qv::levelgen
