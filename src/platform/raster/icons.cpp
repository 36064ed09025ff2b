/*
 * Draws the built-in icons from vector recipes laid out in a unit square with y pointing down. On
 * first use iconTable() runs each recipe once with an IconBuilder and keeps the resulting parts.
 * rasterizeIcon() then maps the parts into a pixel box and unites or subtracts their coverage one
 * after another. Order inside a recipe therefore matters: a cut removes from what was added before
 * it, and a later add can fill the hole again.
 */
#include "platform/raster/icons.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <utility>

#include "platform/raster/raster_error.h"
#include "platform/raster/stroke.h"

namespace qv::raster {
namespace {

// Curve accuracy in unit-square coordinates: a quarter pixel at 128 px.
constexpr float kTol = 0.002f;
constexpr float kPi = std::numbers::pi_v<float>;

// Records parts in call order, each marked as added or cut; nothing is combined until
// rasterizeIcon().
class IconBuilder {
 public:
  void add(Path p) { parts_.push_back({std::move(p), false}); }
  void cut(Path p) { parts_.push_back({std::move(p), true}); }
  // Moves the parts out, so call it once, after the recipe has finished.
  std::vector<IconPart> take() { return std::move(parts_); }

 private:
  std::vector<IconPart> parts_;
};

// A polygon with its corners rounded by `round` (it grows by that much on every side).
Path softPolygon(const std::vector<Point>& points, float round) {
  return roundedPolygon(points, round, kTol);
}

Path roundedRect(float x, float y, float w, float h, float r) {
  Path p;
  p.addRoundedRect({x, y, w, h}, r);
  return p;
}

Path circle(float cx, float cy, float r) {
  Path p;
  p.addCircle({cx, cy}, r);
  return p;
}

Path line(std::vector<Point> points, float width) {
  return strokePolyline(points, width, false, kTol);
}

// Angles are in degrees, 0 pointing right and growing clockwise on screen, so 180 to 360 is the
// upper half.
Path arc(Point c, float r, float width, float a0, float a1) {
  return strokeArc(c, r, width, a0, a1, true, kTol);
}

// Starts at the top (-90 degrees) and alternates outer and inner radius. Five tips give 10 points
// 36 degrees apart, the first inner one at -54 degrees.
std::vector<Point> starPoints(Point c, float outer, float inner, int tips) {
  std::vector<Point> pts;
  for (int i = 0; i < tips * 2; ++i) {
    const float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(tips);
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return pts;
}

Path rotated(const Path& p, float degrees) {
  return p.transformed(Affine::rotate(degrees * kPi / 180.0f, {0.5f, 0.5f}));
}

// The shape points right and is centred on (0.5, 0.5), so quarter turns keep it in place: at 90
// degrees the tip (0.83, 0.5) lands on (0.5, 0.83), pointing down.
void arrow(IconBuilder& b, float degrees) {
  const std::vector<Point> shape = {{0.17f, 0.43f}, {0.52f, 0.43f}, {0.52f, 0.24f}, {0.83f, 0.5f},
                                    {0.52f, 0.76f}, {0.52f, 0.57f}, {0.17f, 0.57f}};
  b.add(rotated(softPolygon(shape, 0.04f), degrees));
}

// One tooth at the top is repeated every 45 degrees. Its base at y 0.24 lies inside the disc,
// whose edge is at 0.2, so no seam shows. Shapes appended to one path are filled with the nonzero
// rule, so overlapping contours must wind the same way or they cancel out.
void gear(IconBuilder& b) {
  Path body = circle(0.5f, 0.5f, 0.3f);
  for (int i = 0; i < 8; ++i) {
    const Path tooth =
        softPolygon({{0.43f, 0.24f}, {0.455f, 0.1f}, {0.545f, 0.1f}, {0.57f, 0.24f}}, 0.025f);
    body.append(rotated(tooth, 45.0f * static_cast<float>(i)));
  }
  b.add(body);
  b.cut(circle(0.5f, 0.5f, 0.12f));
}

Path speakerBody() {
  return softPolygon({{0.11f, 0.39f},
                      {0.26f, 0.39f},
                      {0.46f, 0.2f},
                      {0.46f, 0.8f},
                      {0.26f, 0.61f},
                      {0.11f, 0.61f}},
                     0.035f);
}

// Both waves share the centre (0.5, 0.5) and open to the right, reaching x 0.65 and 0.8 along
// their middle lines.
void speaker(IconBuilder& b) {
  b.add(speakerBody());
  b.add(arc({0.5f, 0.5f}, 0.15f, 0.075f, -50.0f, 50.0f));
  b.add(arc({0.5f, 0.5f}, 0.3f, 0.075f, -52.0f, 52.0f));
}

// The cross takes the place of the waves; the body is shared, so both states line up when toggled.
void speakerOff(IconBuilder& b) {
  b.add(speakerBody());
  b.add(line({{0.62f, 0.37f}, {0.87f, 0.63f}}, 0.08f));
  b.add(line({{0.87f, 0.37f}, {0.62f, 0.63f}}, 0.08f));
}

Path noteShape() {
  Path p;
  // Each head turns about its own centre, about 20 degrees anticlockwise, so the tilt does not
  // shift it off its stem.
  const Affine tilt1 = Affine::rotate(-0.35f, {0.3f, 0.75f});
  const Affine tilt2 = Affine::rotate(-0.35f, {0.7f, 0.67f});
  Path head;
  head.addEllipse({0.3f, 0.75f}, 0.115f, 0.085f);
  p.append(head.transformed(tilt1));
  // Starts afresh; otherwise the first head would be appended again with the second tilt.
  head = Path();
  head.addEllipse({0.7f, 0.67f}, 0.115f, 0.085f);
  p.append(head.transformed(tilt2));
  // The stems end at y 0.74 and 0.66, close to the head centres at 0.75 and 0.67, so they overlap
  // the heads. The second note is the first moved by 0.4 right and 0.08 up.
  p.addRect({0.355f, 0.27f, 0.055f, 0.47f});
  p.addRect({0.755f, 0.19f, 0.055f, 0.47f});
  p.append(softPolygon({{0.37f, 0.25f}, {0.8f, 0.15f}, {0.8f, 0.25f}, {0.37f, 0.35f}}, 0.015f));
  return p;
}

void note(IconBuilder& b) {
  b.add(noteShape());
}

void noteOff(IconBuilder& b) {
  b.add(noteShape());
  // The cut is wider than the bar drawn over it, leaving a gap of (0.17 - 0.075) / 2 = 0.0475 on
  // each side, about 3 px at 64 px. Swapping the two calls would erase the bar.
  b.cut(line({{0.14f, 0.14f}, {0.86f, 0.86f}}, 0.17f));
  b.add(line({{0.14f, 0.14f}, {0.86f, 0.86f}}, 0.075f));
}

// The bars mirror each other about x 0.5: 0.24 to 0.41 and 0.59 to 0.76.
void pause(IconBuilder& b) {
  b.add(roundedRect(0.24f, 0.18f, 0.17f, 0.64f, 0.05f));
  b.add(roundedRect(0.59f, 0.18f, 0.17f, 0.64f, 0.05f));
}

void play(IconBuilder& b) {
  b.add(softPolygon({{0.32f, 0.22f}, {0.78f, 0.5f}, {0.32f, 0.78f}}, 0.05f));
}

void lockBody(IconBuilder& b) {
  b.add(roundedRect(0.2f, 0.44f, 0.6f, 0.44f, 0.08f));
  Path keyhole = circle(0.5f, 0.61f, 0.055f);
  // The slot starts at y 0.63, inside the circle that reaches down to 0.665, so the two form one
  // keyhole.
  keyhole.addPolygon({{0.472f, 0.63f}, {0.528f, 0.63f}, {0.545f, 0.76f}, {0.455f, 0.76f}});
  b.cut(keyhole);
}

void lock(IconBuilder& b) {
  // The half circle ends at (0.33, 0.34) and (0.67, 0.34), where the legs begin. The legs run to y
  // 0.5, past the body's top at 0.44, so they join without a seam.
  Path shackle = arc({0.5f, 0.34f}, 0.17f, 0.085f, 180.0f, 360.0f);
  shackle.append(line({{0.33f, 0.34f}, {0.33f, 0.5f}}, 0.085f));
  shackle.append(line({{0.67f, 0.34f}, {0.67f, 0.5f}}, 0.085f));
  b.add(shackle);
  lockBody(b);
}

void unlock(IconBuilder& b) {
  // The same shackle raised by 0.1. The left leg still enters the body, while the right one stops
  // at y 0.3, above the top at 0.44.
  Path shackle = arc({0.5f, 0.24f}, 0.17f, 0.085f, 180.0f, 360.0f);
  shackle.append(line({{0.33f, 0.24f}, {0.33f, 0.5f}}, 0.085f));
  shackle.append(line({{0.67f, 0.24f}, {0.67f, 0.3f}}, 0.085f));
  b.add(shackle);
  lockBody(b);
}

void coin(IconBuilder& b) {
  b.add(circle(0.5f, 0.5f, 0.42f));
  b.cut(arc({0.5f, 0.5f}, 0.335f, 0.04f, 0.0f, 360.0f));
  // The centre sits at y 0.52 because a five-pointed star reaches farther up than down: 0.17 above
  // but about 0.14 below, so it spans about 0.35 to 0.66.
  b.cut(softPolygon(starPoints({0.5f, 0.52f}, 0.17f, 0.075f, 5), 0.01f));
}

void star(IconBuilder& b) {
  b.add(softPolygon(starPoints({0.5f, 0.53f}, 0.42f, 0.19f, 5), 0.035f));
}

void car(IconBuilder& b) {
  Path body = roundedRect(0.05f, 0.45f, 0.9f, 0.27f, 0.09f);
  body.append(softPolygon({{0.25f, 0.47f}, {0.35f, 0.27f}, {0.64f, 0.27f}, {0.78f, 0.47f}}, 0.04f));
  b.add(body);
  Path windows =
      softPolygon({{0.35f, 0.45f}, {0.4f, 0.33f}, {0.48f, 0.33f}, {0.48f, 0.45f}}, 0.01f);
  windows.append(
      softPolygon({{0.53f, 0.45f}, {0.53f, 0.33f}, {0.61f, 0.33f}, {0.69f, 0.45f}}, 0.01f));
  b.cut(windows);
  Path wells = circle(0.27f, 0.72f, 0.145f);
  wells.append(circle(0.73f, 0.72f, 0.145f));
  // Wells come before wheels: the cut of radius 0.145 leaves a gap of 0.04 around each wheel of
  // radius 0.105. In the other order the wheels would vanish.
  b.cut(wells);
  Path wheels = circle(0.27f, 0.72f, 0.105f);
  wheels.append(circle(0.73f, 0.72f, 0.105f));
  b.add(wheels);
}

void home(IconBuilder& b) {
  Path house = softPolygon(
      {{0.24f, 0.44f}, {0.5f, 0.21f}, {0.76f, 0.44f}, {0.76f, 0.84f}, {0.24f, 0.84f}}, 0.03f);
  house.append(line({{0.12f, 0.5f}, {0.5f, 0.16f}, {0.88f, 0.5f}}, 0.09f));
  house.addRect({0.65f, 0.17f, 0.09f, 0.2f});
  b.add(house);
  // The door ends at y 0.84, while rounding carries the wall down to 0.87, so a thin sill stays
  // below it.
  b.cut(roundedRect(0.42f, 0.6f, 0.16f, 0.24f, 0.03f));
}

void restart(IconBuilder& b) {
  const Point c{0.5f, 0.53f};
  const float r = 0.29f;
  const float a0 = -30.0f;
  const float a1 = 240.0f;
  Path p = strokeArc(c, r, 0.1f, a0, a1, false, kTol);
  const float s0 = a0 * kPi / 180.0f;
  // A disc of half the stroke width rounds the tail at -30 degrees; the other end gets the arrow
  // head.
  addDisc(p, {c.x + r * std::cos(s0), c.y + r * std::sin(s0)}, 0.05f, kTol);
  // Arrow head at the end of the clockwise sweep, pointing along the travel.
  const float e = a1 * kPi / 180.0f;
  const Point end{c.x + r * std::cos(e), c.y + r * std::sin(e)};
  const Point radial{std::cos(e), std::sin(e)};
  // The derivative of the radial direction for a growing angle. At 240 degrees it is about (0.87,
  // -0.5), so the head points right and up, into the 90-degree gap.
  const Point tangent{-std::sin(e), std::cos(e)};
  p.append(softPolygon({end + radial * 0.13f, end + tangent * 0.17f, end - radial * 0.13f}, 0.02f));
  b.add(p);
}

void closeIcon(IconBuilder& b) {
  Path p = line({{0.25f, 0.25f}, {0.75f, 0.75f}}, 0.14f);
  p.append(line({{0.75f, 0.25f}, {0.25f, 0.75f}}, 0.14f));
  b.add(p);
}

void check(IconBuilder& b) {
  b.add(line({{0.2f, 0.53f}, {0.42f, 0.74f}, {0.81f, 0.3f}}, 0.14f));
}

void camera(IconBuilder& b) {
  Path body = roundedRect(0.08f, 0.3f, 0.84f, 0.54f, 0.09f);
  body.append(softPolygon({{0.35f, 0.32f}, {0.41f, 0.2f}, {0.59f, 0.2f}, {0.65f, 0.32f}}, 0.03f));
  b.add(body);
  // The lens is a hole of radius 0.19 with a disc of 0.12 put back inside it, leaving a ring 0.07
  // wide. The small cut after it lies clear of both.
  b.cut(circle(0.5f, 0.57f, 0.19f));
  b.add(circle(0.5f, 0.57f, 0.12f));
  b.cut(roundedRect(0.73f, 0.37f, 0.1f, 0.06f, 0.02f));
}

void steeringWheel(IconBuilder& b) {
  const Point c{0.5f, 0.5f};
  Path p = strokeArc(c, 0.36f, 0.09f, 0.0f, 360.0f, false, kTol);
  p.addCircle(c, 0.11f);
  // The side spokes end about 0.34 from the centre, inside the rim's band of 0.315 to 0.405, so
  // they meet it without poking out.
  p.append(line({{0.5f, 0.52f}, {0.16f, 0.46f}}, 0.08f));
  p.append(line({{0.5f, 0.52f}, {0.84f, 0.46f}}, 0.08f));
  p.append(line({{0.5f, 0.52f}, {0.5f, 0.84f}}, 0.08f));
  b.add(p);
  // Cut last, so the hole goes through the hub and the spokes that cross it.
  b.cut(circle(0.5f, 0.5f, 0.04f));
}

void hand(IconBuilder& b) {
  Path p = line({{0.45f, 0.27f}, {0.45f, 0.62f}}, 0.13f);
  p.append(roundedRect(0.385f, 0.52f, 0.42f, 0.38f, 0.13f));
  p.append(line({{0.575f, 0.52f}, {0.575f, 0.62f}}, 0.115f));
  p.append(line({{0.675f, 0.55f}, {0.675f, 0.64f}}, 0.11f));
  p.append(line({{0.76f, 0.59f}, {0.76f, 0.68f}}, 0.1f));
  p.append(line({{0.42f, 0.76f}, {0.27f, 0.62f}}, 0.12f));
  b.add(p);
  // Creases between the folded fingers keep them readable at small sizes.
  b.cut(line({{0.625f, 0.52f}, {0.625f, 0.66f}}, 0.02f));
  // Creases must follow the add of the whole hand, as a cut only affects earlier parts.
  b.cut(line({{0.72f, 0.57f}, {0.72f, 0.69f}}, 0.02f));
  // Ripples of the tap around the finger tip.
  b.add(arc({0.45f, 0.27f}, 0.125f, 0.035f, 205.0f, 335.0f));
  // Both ripples are centred on the upper end of the finger stroke and spread evenly about 270
  // degrees, straight up.
  b.add(arc({0.45f, 0.27f}, 0.2f, 0.035f, 215.0f, 325.0f));
}

using Recipe = void (*)(IconBuilder&);

// The row order is the order builtInIconNames() reports. Names must be unique: for a repeated one
// iconTable() keeps the first recipe, yet the name list would show it twice.
const std::vector<std::pair<std::string, Recipe>>& recipes() {
  static const std::vector<std::pair<std::string, Recipe>> table = {
      {"arrow_left", [](IconBuilder& b) { arrow(b, 180.0f); }},
      {"arrow_right", [](IconBuilder& b) { arrow(b, 0.0f); }},
      {"arrow_up", [](IconBuilder& b) { arrow(b, 270.0f); }},
      {"arrow_down", [](IconBuilder& b) { arrow(b, 90.0f); }},
      {"gear", gear},
      {"speaker", speaker},
      {"speaker_off", speakerOff},
      {"note", note},
      {"note_off", noteOff},
      {"pause", pause},
      {"play", play},
      {"lock", lock},
      {"unlock", unlock},
      {"coin", coin},
      {"star", star},
      {"car", car},
      {"home", home},
      {"restart", restart},
      {"close", closeIcon},
      {"check", check},
      {"camera", camera},
      {"steering_wheel", steeringWheel},
      {"hand", hand},
  };
  return table;
}

// Built in full on the first call and kept until the program ends, so references to its parts stay
// valid. std::less<> lets a string_view be looked up without making a string.
const std::map<std::string, std::vector<IconPart>, std::less<>>& iconTable() {
  static const auto table = [] {
    std::map<std::string, std::vector<IconPart>, std::less<>> built;
    for (const auto& [name, recipe] : recipes()) {
      IconBuilder b;
      recipe(b);
      built.emplace(name, b.take());
    }
    return built;
  }();
  return table;
}

}  // namespace

const std::vector<std::string>& builtInIconNames() {
  // Reads the recipe names alone, so listing icons does not build their geometry.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& entry : recipes()) out.push_back(entry.first);
    return out;
  }();
  return names;
}

// The first call pays for building the whole icon table, as does the first iconParts().
bool hasIcon(std::string_view name) {
  return iconTable().contains(name);
}

const std::vector<IconPart>& iconParts(std::string_view name) {
  const auto& table = iconTable();
  const auto it = table.find(name);
  if (it == table.end()) throw RasterError("unknown icon '" + std::string(name) + "'");
  return it->second;
}

CoverageMask rasterizeIcon(std::string_view name, const Rect& box, int width, int height) {
  const std::vector<IconPart>& parts = iconParts(name);
  // Scales by the box size, then moves to its origin: with a 48 x 48 box at (8, 8), the centre
  // (0.5, 0.5) lands on pixel position (32, 32). A box that is not square stretches the icon.
  const Affine toPixels = Affine::fromUnit(box);
  CoverageMask mask(width, height);
  for (const IconPart& part : parts) {
    // Parts are transformed before rasterizing, so edges are computed at the final size rather
    // than resampled.
    const CoverageMask m =
        rasterizePath(part.path.transformed(toPixels), width, height, FillRule::nonZero);
    if (part.cut) {
      mask.subtract(m);
    } else {
      mask.unite(m);
    }
  }
  return mask;
}

}  // namespace qv::raster
