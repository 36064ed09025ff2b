/*
 * Builds a fixed parking lot once and then draws it as a complete frame on request. The
 * constructor creates meshes and materials, gathers the immobile scenery into a list and turns
 * that list into one static batch, while the two cars and the glowing target bay stay separate
 * meshes. drawFrame submits the batch, the cars, the bay and the HUD quads between beginFrame and
 * endFrame. The stored ids come from the renderer given to the constructor, so drawFrame must be
 * passed that same renderer. Camera and HUD are computed afresh from the viewport size, and
 * nothing changes between frames.
 */
#include "platform/render/showcase_scene.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <map>
#include <tuple>

#include "platform/render/primitives.h"

namespace qv::render {
namespace {

glm::mat4 at(float x, float y, float z) {
  return glm::translate(glm::mat4(1.0F), {x, y, z});
}
glm::mat4 turnY(float degrees) {
  return glm::rotate(glm::mat4(1.0F), glm::radians(degrees), glm::vec3(0, 1, 0));
}

Material surface(TextureKind kind, float scale, const glm::vec4& colour = glm::vec4(1.0F)) {
  Material m;
  // Flat surfaces (ground, road, paint) receive shadows but throw none worth drawing.
  m.castsShadow =
      kind != TextureKind::grass && kind != TextureKind::asphalt && kind != TextureKind::roadLine;
  m.texture = kind;
  m.textureScale = scale;
  m.baseColor = colour;
  return m;
}

Material paint(const glm::vec4& colour, float specular = 0.0F) {
  Material m;
  m.baseColor = colour;
  m.specular = specular;
  return m;
}

constexpr float kBayWidth = 2.8F;
constexpr float kBayDepth = 5.4F;
constexpr int kBays = 8;
constexpr float kBayRowZ = -6.0F;  // bays open towards +z
constexpr int kTargetBay = 5;
constexpr float kMarkHeight = 0.03F;  // above the lot, which is above the grass

// Centres the row on x = 0: with eight bays, bay 0 lies at -3.5 * 2.8 = -9.8 and bay 5 at 1.5 *
// 2.8 = 4.2.
float bayCentreX(int bay) {
  return (static_cast<float>(bay) - (kBays - 1) * 0.5F) * kBayWidth;
}

// Seven-segment digits made of quads, so the HUD shows a timer without any font.
void addDigit(std::vector<Quad2D>& out, int digit, float x, float y, float h, const glm::vec4& c) {
  static constexpr std::array<unsigned, 10> kSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                         0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const float w = h * 0.5F;
  const float t = h * 0.12F;
  const float half = h * 0.5F;
  // The order must match the bits of kSegments: top, upper right, lower right, bottom, lower left,
  // upper left, middle, with y growing downwards. Bars meet without overlapping: at h = 48, t is
  // 5.76, so an upper upright runs from 5.76 to 21.12, exactly where the middle bar starts.
  const std::array<Rect, 7> rects = {Rect{x + t, y, w - 2 * t, t},
                                     Rect{x + w - t, y + t, t, half - 1.5F * t},
                                     Rect{x + w - t, y + half + 0.5F * t, t, half - 1.5F * t},
                                     Rect{x + t, y + h - t, w - 2 * t, t},
                                     Rect{x, y + half + 0.5F * t, t, half - 1.5F * t},
                                     Rect{x, y + t, t, half - 1.5F * t},
                                     Rect{x + t, y + half - 0.5F * t, w - 2 * t, t}};
  for (std::size_t s = 0; s < rects.size(); ++s) {
    // Bit s of the digit's mask switches on rects[s]. The digit indexes the table unchecked, so it
    // must be 0 to 9.
    if ((kSegments[static_cast<std::size_t>(digit)] >> s) & 1U)
      out.push_back(Quad2D::solid(rects[s], c));
  }
}

Quad2D panel(const Rect& r) {
  return Quad2D::verticalGradient(r, {0.08F, 0.1F, 0.14F, 0.78F}, {0.02F, 0.03F, 0.05F, 0.7F});
}

}  // namespace

ShowcaseScene::ShowcaseScene(Renderer& r) {
  const MeshId bayLine = r.createMesh(makePlane(0.14F, kBayDepth));
  const MeshId trunk = r.createMesh(makeCylinder(0.16F, 1.8F, 7));
  const MeshId crown = r.createMesh(makeCone(1.4F, 2.8F, 8));
  const MeshId roof = r.createMesh(makeWedge({1, 1, 1}));
  const MeshId post = r.createMesh(makeCylinder(0.07F, 4.5F, 6));

  const MaterialId grass = r.createMaterial(surface(TextureKind::grass, 0.1F));
  const MaterialId asphalt = r.createMaterial(surface(TextureKind::asphalt, 0.25F));
  const MaterialId road =
      r.createMaterial(surface(TextureKind::asphalt, 0.25F, {0.8F, 0.8F, 0.82F, 1}));
  const MaterialId line = r.createMaterial(surface(TextureKind::roadLine, 1.0F));
  const MaterialId yellowLine =
      r.createMaterial(surface(TextureKind::roadLine, 1.0F, {1.0F, 0.82F, 0.2F, 1}));
  const MaterialId concrete = r.createMaterial(surface(TextureKind::concrete, 0.5F));
  const MaterialId brick = r.createMaterial(surface(TextureKind::brick, 0.45F));
  Material glassFacade = surface(TextureKind::glass, 0.3F);
  glassFacade.specular = 0.6F;
  const MaterialId glass = r.createMaterial(glassFacade);
  const MaterialId bark = r.createMaterial(paint({0.42F, 0.3F, 0.2F, 1}));
  const MaterialId leaves = r.createMaterial(paint({0.3F, 0.55F, 0.25F, 1}));
  const MaterialId roofTiles =
      r.createMaterial(surface(TextureKind::concrete, 0.8F, {0.72F, 0.36F, 0.28F, 1}));
  const MaterialId metal = r.createMaterial(paint({0.35F, 0.37F, 0.4F, 1}, 0.4F));
  Material lamp = paint({1.0F, 0.95F, 0.8F, 1});
  lamp.emissive = {0.9F, 0.85F, 0.6F};
  const MaterialId lampGlow = r.createMaterial(lamp);

  std::vector<StaticBatchItem> items;
  // Only records the item; it reaches the renderer when buildStaticBatch receives the whole list.
  const auto add = [&](MeshId mesh, MaterialId material, const glm::mat4& m,
                       glm::vec4 tint = glm::vec4(1)) {
    items.push_back({mesh, material, m, tint});
  };
  // Boxes are built at their real size, not scaled, so their uvs stay in metres.
  std::map<std::tuple<float, float, float>, MeshId> boxes;
  const auto block = [&](MaterialId material, glm::vec3 centre, glm::vec3 size,
                         glm::vec4 tint = glm::vec4(1)) {
    // Looking up a new size inserts a default id, which the valid() test below replaces with a
    // real mesh. Boxes of exactly equal size share one mesh, as the two side kerbs do, whatever
    // their material or tint.
    MeshId& mesh = boxes[{size.x, size.y, size.z}];
    if (!mesh.valid()) mesh = r.createMesh(makeBox(size));
    add(mesh, material, at(centre.x, centre.y, centre.z), tint);
  };

  // The flat layers are stacked by small height steps so that overlapping ones do not fight for
  // the same depth: grass at 0, lot at 0.01, road at 0.012, dashes at 0.02, bay lines at 0.03 and
  // the target bay's fill at 0.035.
  add(r.createMesh(makePlane(600, 600)), grass, glm::mat4(1));
  add(r.createMesh(makePlane(40, 26)), asphalt, at(0, 0.01F, -1.5F));
  add(r.createMesh(makePlane(600, 9)), road, at(0, 0.012F, 16.5F));
  // Sixty dashes, 3 m long and 6 m apart from centre to centre, run from x = -180 to 174.
  for (int i = -30; i < 30; ++i) {
    add(r.createMesh(makePlane(3.0F, 0.16F)), yellowLine,
        at(static_cast<float>(i) * 6.0F, 0.02F, 16.5F));
  }
  // Two rows of bays facing each other across the aisle.
  for (float rowZ : {kBayRowZ, 6.0F}) {
    // Eight bays need nine lines, hence <=. Line b sits on the left edge of bay b, and b = 8 gives
    // 12.6 - 1.4 = 11.2, the right edge of the last bay.
    for (int b = 0; b <= kBays; ++b) {
      add(bayLine, line, at(bayCentreX(b) - kBayWidth * 0.5F, kMarkHeight, rowZ));
    }
    // Closes each row on the side away from the aisle, at z = -8.7 and 8.7. The extra 0.14 covers
    // the outer halves of the two end lines, which are centred on the bay edges.
    add(r.createMesh(makePlane(kBayWidth * kBays + 0.14F, 0.14F)), line,
        at(0, kMarkHeight, rowZ + (rowZ < 0 ? -kBayDepth * 0.5F : kBayDepth * 0.5F)));
  }
  // Kerbs around the lot, open towards the road.
  block(concrete, {0, 0.12F, -14.6F}, {40.6F, 0.24F, 0.3F});
  block(concrete, {-20.15F, 0.12F, -1.5F}, {0.3F, 0.24F, 26});
  block(concrete, {20.15F, 0.12F, -1.5F}, {0.3F, 0.24F, 26});
  // The two front pieces cover x from -20 to -5 and from 5 to 20, which leaves a 10 m entrance.
  block(concrete, {-12.5F, 0.12F, 11.6F}, {15.0F, 0.24F, 0.3F});
  block(concrete, {12.5F, 0.12F, 11.6F}, {15.0F, 0.24F, 0.3F});

  // Buildings: a brick block, a glass tower, a concrete hall, a house with a gable roof.
  block(brick, {-16, 4.5F, -24}, {16, 9, 10});
  // Stacked blocks must have touching heights: the walls end at 9, and this 0.4 thick slab centred
  // at 9.2 starts there, overhanging by 0.2 on each side.
  block(concrete, {-16, 9.2F, -24}, {16.4F, 0.4F, 10.4F});
  block(concrete, {16, 1.0F, -44}, {11, 2, 11});
  block(glass, {16, 15.0F, -44}, {10, 26, 10});
  block(concrete, {16, 28.2F, -44}, {10.4F, 0.4F, 10.4F});
  block(concrete, {32, 3.5F, -8}, {9, 7, 14}, {0.95F, 0.92F, 0.85F, 1});
  // The hall's wall is at x = 32 - 4.5 = 27.5, so this strip, from 27.4 to 27.5, stands just
  // outside it instead of being buried.
  block(glass, {27.45F, 4.2F, -8}, {0.1F, 1.6F, 12});
  block(brick, {-27, 1.8F, -4}, {7, 3.6F, 8}, {0.9F, 0.85F, 0.8F, 1});
  add(roof, roofTiles, glm::scale(at(-27, 4.7F, -4), {7.6F, 2.2F, 8.6F}));
  for (int i = 0; i < 7; ++i) {  // a distant skyline fading into the haze
    const float x = -90.0F + static_cast<float>(i) * 30.0F;
    // The remainder scatters the heights but gives the same skyline on each run: 14, 28, 19, 33,
    // 24, 15, 29.
    const float h = 14.0F + static_cast<float>((i * 37) % 23);
    block(i % 2 == 0 ? concrete : glass, {x, h * 0.5F, -95.0F - static_cast<float>(i % 3) * 12.0F},
          {18, h, 14});
  }

  const std::array<glm::vec2, 6> trees = {glm::vec2(-23, -12), glm::vec2(-22, 5),
                                          glm::vec2(23, 9),    glm::vec2(-6, 13.5F),
                                          glm::vec2(7, -17),   glm::vec2(24, -20)};
  for (std::size_t i = 0; i < trees.size(); ++i) {
    const glm::vec2 t = trees[i];
    // Sizes cycle through 0.85, 0.97 and 1.09. Heights below are multiplied by s as well as the
    // meshes, so that trunks stay on the ground and crowns stay on their trunks.
    const float s = 0.85F + 0.12F * static_cast<float>(i % 3);
    add(trunk, bark, glm::scale(at(t.x, 0.9F * s, t.y), glm::vec3(s)));
    add(crown, leaves, glm::scale(at(t.x, 2.9F * s, t.y), glm::vec3(s)),
        {0.9F + 0.05F * float(i % 3), 1, 0.9F, 1});
    add(crown, leaves, glm::scale(at(t.x, 3.9F * s, t.y), glm::vec3(0.72F * s)),
        {1.05F, 1.08F, 0.95F, 1});
  }
  for (float x : {-10.0F, 10.0F}) {
    add(post, metal, at(x, 2.25F, 0.0F));
    block(metal, {x, 4.5F, 0.45F}, {0.25F, 0.12F, 1.0F});
    // The glowing strip reaches from 4.415 to 4.445, slightly into the arm whose underside is at
    // 4.44, so its lower face stays visible with no gap above.
    block(lampGlow, {x, 4.43F, 0.6F}, {0.18F, 0.03F, 0.6F});
  }
  batch_ = r.buildStaticBatch(items);

  playerCar_ = buildCar(r, {0.86F, 0.16F, 0.12F, 1});
  parkedCar_ = buildCar(r, {0.18F, 0.36F, 0.72F, 1});
  // Being 0.3 smaller than the bay, the fill stops 0.15 from the line centres and 0.08 from the
  // paint's edge.
  bayFill_ = r.createMesh(makePlane(kBayWidth - 0.3F, kBayDepth - 0.3F));
  Material glow;
  glow.baseColor = {0.2F, 1.0F, 0.4F, 0.35F};
  glow.unlit = true;
  bayGlow_ = r.createMaterial(glow);
  bayFillAt_ = at(bayCentreX(kTargetBay), kMarkHeight + 0.005F, kBayRowZ);
}

// Part transforms are relative to a point on the ground below the middle of the car, with the nose
// towards -z. drawCar relies on this when it applies a placement.
ShowcaseScene::Car ShowcaseScene::buildCar(Renderer& r, const glm::vec4& colour) {
  Car car;
  const MaterialId body = r.createMaterial(paint(colour, 0.8F));
  const MaterialId window = r.createMaterial(paint({0.12F, 0.16F, 0.22F, 1}, 1.0F));
  const MaterialId rubber = r.createMaterial(paint({0.08F, 0.08F, 0.09F, 1}));
  Material head = paint({1, 1, 0.9F, 1});
  head.emissive = {0.7F, 0.7F, 0.6F};
  Material tail = paint({0.8F, 0.05F, 0.05F, 1});
  tail.emissive = {0.5F, 0.0F, 0.0F};
  const MaterialId headlight = r.createMaterial(head);
  const MaterialId taillight = r.createMaterial(tail);
  const MeshId chassis = r.createMesh(makeRoundedBox({1.8F, 0.62F, 4.2F}, 0.14F));
  const MeshId cabin = r.createMesh(makeRoundedBox({1.56F, 0.56F, 2.1F}, 0.16F));
  const MeshId wheel = r.createMesh(makeCylinder(0.34F, 0.26F, 12));
  const MeshId light = r.createMesh(makeBox({0.36F, 0.14F, 0.06F}));
  car.parts.push_back({chassis, body, at(0, 0.56F, 0)});
  // The cabin's underside, at 0.84, sinks 0.03 into the chassis, whose top is at 0.87, so no gap
  // shows between them.
  car.parts.push_back({cabin, window, at(0, 1.12F, 0.25F)});
  // Turns the cylinder's axis from y to x, making it an axle. It is applied before the
  // translation; the other way round, the wheel's offset would be rotated too.
  const glm::mat4 sideways = glm::rotate(glm::mat4(1), glm::half_pi<float>(), glm::vec3(0, 0, 1));
  for (float x : {-0.86F, 0.86F}) {
    for (float z : {-1.35F, 1.35F})
      car.parts.push_back({wheel, rubber, at(x, 0.34F, z) * sideways});
    // The lamps reach from 2.08 to 2.14 along z while the chassis ends at 2.1, so they stick out
    // by 0.04 and are not hidden inside the body.
    car.parts.push_back({light, headlight, at(x * 0.72F, 0.66F, -2.11F)});
    car.parts.push_back({light, taillight, at(x * 0.72F, 0.7F, 2.11F)});
  }
  return car;
}

void ShowcaseScene::drawCar(Renderer& r, const Car& car, const glm::mat4& placement) const {
  for (const Part& part : car.parts) r.drawMesh(part.mesh, part.material, placement * part.local);
}

FrameSettings ShowcaseScene::frameSettings(glm::ivec2 viewport) const {
  FrameSettings s;
  s.viewportSize = viewport;
  const glm::vec3 eye(11.5F, 9.0F, 13.0F);
  const glm::vec3 target(2.0F, 2.2F, -5.0F);
  s.view = glm::lookAt(eye, target, glm::vec3(0, 1, 0));
  // The viewport height divides the width here, so it must not be zero. The far plane at 400 lies
  // beyond the end of the fog at 230, so geometry is lost in the haze before it is cut off.
  s.projection = glm::perspective(glm::radians(52.0F),
                                  static_cast<float>(viewport.x) / static_cast<float>(viewport.y),
                                  0.3F, 400.0F);
  s.directionToSun = {-0.55F, 0.72F, 0.42F};
  s.shadowFocus = {0.0F, 0.0F, -4.0F};
  s.shadowRadius = 34.0F;
  s.fogStart = 45.0F;
  s.fogEnd = 230.0F;
  return s;
}

std::vector<Quad2D> ShowcaseScene::hud(glm::vec2 size) const {
  std::vector<Quad2D> q;
  // Sizes follow the height alone: at 1440 rows u is 2. Right-hand items are measured back from
  // size.x and bottom ones from size.y, so they keep to their corners at other aspect ratios.
  const float u = size.y / 720.0F;  // HUD unit: one pixel at 720p
  const glm::vec4 white(0.96F, 0.97F, 1.0F, 1.0F);
  const glm::vec4 gold(1.0F, 0.8F, 0.2F, 1.0F);

  // Timer 0:42 and the level's three stars.
  q.push_back(panel({24 * u, 20 * u, 196 * u, 76 * u}));
  addDigit(q, 0, 44 * u, 34 * u, 48 * u, white);
  q.push_back(Quad2D::solid({82 * u, 44 * u, 7 * u, 7 * u}, white));
  q.push_back(Quad2D::solid({82 * u, 66 * u, 7 * u, 7 * u}, white));
  addDigit(q, 4, 100 * u, 34 * u, 48 * u, white);
  addDigit(q, 2, 134 * u, 34 * u, 48 * u, white);
  for (int i = 0; i < 3; ++i) {
    // Each star is a square turned by 45 degrees. Its diagonal is about 36.8 units, which fits the
    // spacing of 44; the first two are gold and the third is grey.
    Quad2D star = Quad2D::solid({(240 + 44 * i) * u, 38 * u, 26 * u, 26 * u},
                                i < 2 ? gold : glm::vec4(0.4F, 0.4F, 0.45F, 0.8F));
    star.rotation = glm::quarter_pi<float>();
    q.push_back(star);
  }
  // Pause button.
  q.push_back(panel({size.x - 96 * u, 20 * u, 72 * u, 72 * u}));
  q.push_back(Quad2D::solid({size.x - 74 * u, 38 * u, 10 * u, 36 * u}, white));
  q.push_back(Quad2D::solid({size.x - 56 * u, 38 * u, 10 * u, 36 * u}, white));
  // Damage bar: a full gradient clipped to the current fill.
  q.push_back(panel({size.x * 0.5F - 160 * u, 28 * u, 320 * u, 28 * u}));
  Quad2D fill = Quad2D::solid({size.x * 0.5F - 154 * u, 34 * u, 308 * u, 16 * u}, white);
  fill.colors = {glm::vec4(0.3F, 0.9F, 0.4F, 1), glm::vec4(1.0F, 0.3F, 0.2F, 1),
                 glm::vec4(0.9F, 0.25F, 0.15F, 1), glm::vec4(0.2F, 0.7F, 0.3F, 1)};
  // The quad keeps its full 308 units and only the clip narrows, to 36 percent or about 111 units,
  // so the gradient is cut off rather than squeezed. The clip spans the whole screen height and so
  // limits x only.
  fill.clip = Rect{size.x * 0.5F - 154 * u, 0, 308 * u * 0.36F, size.y};
  q.push_back(fill);
  // Steering arrows, bottom left: chevrons from two rotated bars each.
  for (int side = 0; side < 2; ++side) {
    const float cx = (side == 0 ? 90 : 230) * u;
    const float cy = size.y - 110 * u;
    q.push_back(panel({cx - 56 * u, cy - 56 * u, 112 * u, 112 * u}));
    // Flipping the sign of both tilts mirrors the chevron, so one pair of bars serves left and
    // right.
    const float dir = side == 0 ? 1.0F : -1.0F;
    for (float sign : {-1.0F, 1.0F}) {
      Quad2D bar = Quad2D::solid({cx - 26 * u, cy - 7 * u + sign * 15 * u, 52 * u, 14 * u}, white);
      bar.rotation = dir * sign * glm::radians(45.0F);
      q.push_back(bar);
    }
  }
  // Pedals, bottom right.
  q.push_back(Quad2D::verticalGradient({size.x - 150 * u, size.y - 230 * u, 100 * u, 200 * u},
                                       {0.35F, 0.85F, 0.4F, 0.95F}, {0.1F, 0.45F, 0.15F, 0.95F}));
  q.push_back(Quad2D::verticalGradient({size.x - 290 * u, size.y - 150 * u, 110 * u, 120 * u},
                                       {0.95F, 0.35F, 0.3F, 0.95F}, {0.5F, 0.1F, 0.08F, 0.95F}));
  for (int i = 0; i < 5; ++i) {  // grip ridges
    // Ridges start 20 units below the top of the right pedal and repeat every 36, inset by 14 on
    // both sides.
    q.push_back(Quad2D::solid({size.x - 136 * u, size.y - (210 - 36 * i) * u, 72 * u, 8 * u},
                              {1, 1, 1, 0.3F}));
  }
  return q;
}

// The opaque scenery and cars are submitted before the see-through bay fill, and the HUD comes
// last. Nothing here checks ready(), which tells whether the batch id is valid.
void ShowcaseScene::drawFrame(Renderer& r, glm::ivec2 viewport) const {
  r.beginFrame(frameSettings(viewport));
  r.drawStaticBatch(batch_);
  // The car is turned before it is moved, so it spins about its own centre. Half a turn points the
  // nose to +z, out towards the aisle.
  drawCar(r, parkedCar_, at(bayCentreX(2), 0, kBayRowZ + 0.2F) * turnY(180.0F));
  drawCar(r, playerCar_, at(bayCentreX(kTargetBay) + 1.6F, 0, 0.6F) * turnY(-24.0F));
  r.drawMesh(bayFill_, bayGlow_, bayFillAt_);
  const std::vector<Quad2D> quads = hud(glm::vec2(viewport));
  r.drawQuads2D(quads);
  r.endFrame();
}

}  // namespace qv::render
