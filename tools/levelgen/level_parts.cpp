#include "levelgen/level_parts.h"

#include <fmt/format.h>

#include "levelgen/pieces.h"

namespace qv::levelgen {
namespace {

constexpr const char* kBayPaint = "#f5d142";
constexpr const char* kBayPaintLit = "#3ddc68";  // the lines while the car stands in the bay
constexpr float kPaintHeight = 0.028f;

// The large P in the middle of the bay, painted with the scenery.
void bayLetter(std::vector<Part>& out, const Bay& bay) {
  const Place& p = bay.place;
  const float y = p.elevation + kPaintHeight;
  auto at = [&](float x, float z) {
    const glm::vec2 g = localToGround(p, {x, z});
    return glm::vec3(g.x, y, g.y);
  };
  out.push_back(paint("BayLetterStem", at(0.35f, 0.0f), {0.22f, 1.6f}, p.heading, kBayPaint));
  out.push_back(paint("BayLetterTop", at(0.0f, 0.7f), {0.7f, 0.22f}, p.heading, kBayPaint));
  out.push_back(paint("BayLetterMid", at(0.0f, 0.05f), {0.7f, 0.22f}, p.heading, kBayPaint));
  out.push_back(paint("BayLetterBow", at(-0.35f, 0.38f), {0.22f, 0.85f}, p.heading, kBayPaint));
}

// The four lines round the bay, in the bay node's frame. They are drawn on their own (not in
// the scenery's batch) so that the lit set can take their place.
Part bayLines(const std::string& name, const Bay& bay, const char* color, bool shown) {
  const float w = bay.size.x;
  const float l = bay.size.y;
  const float y = kPaintHeight;
  Part lines;
  lines.name = name;
  lines.shown = shown;
  auto line = [&](const char* part, glm::vec3 at, glm::vec2 size) {
    Part p = paint(part, at, size, 0.0f, color);
    p.mesh->isStatic = false;
    lines.children.push_back(std::move(p));
  };
  line("SideL", {w * 0.5f, y, 0.0f}, {kBayLineWidth, l});
  line("SideR", {-w * 0.5f, y, 0.0f}, {kBayLineWidth, l});
  line("Front", {0.0f, y, l * 0.5f}, {w + kBayLineWidth, kBayLineWidth});
  line("Back", {0.0f, y, -l * 0.5f}, {w + kBayLineWidth, kBayLineWidth});
  return lines;
}

// The dog, where it runs to, and the zone whose crossing sends it running. It is moved by its
// navigation agent, so it is a kinematic body; running into it counts as a hurdle hit.
void animalParts(std::vector<Part>& out, const Animal& a, bool withGameplay) {
  Part dog;
  dog.name = "Animal";
  dog.prefab = "prefabs/city/dog.json";
  dog.tag = "hurdle";
  dog.position = worldPoint(a.place);
  dog.yaw = a.place.heading;
  HitShape body;
  body.size = {0.45f, 0.9f, 1.2f};
  body.center = {0.0f, 0.45f, 0.05f};
  dog.collider = body;
  if (withGameplay) {
    dog.components.push_back({{"type", "Rigidbody"}, {"bodyType", "kinematic"}});
    dog.components.push_back({{"type", "NavAgent"},
                              {"speed", a.speed},
                              {"acceleration", 12},
                              {"stoppingDistance", 0.3}});
    dog.components.push_back(
        {{"type", "Animal_Enemy_Handler"}, {"Enemy_Destination", "../AnimalDestination"}});
  }
  out.push_back(std::move(dog));

  Part destination;
  destination.name = "AnimalDestination";
  destination.position = {a.destination.x, a.place.elevation, a.destination.y};
  out.push_back(std::move(destination));

  Part zone;
  zone.name = "AnimalTrigger";
  zone.tag = "AnimalTrigger";
  zone.position = {a.trigger.x, a.place.elevation, a.trigger.y};
  HitShape t;
  t.size = {a.triggerSize.x, 2.0f, a.triggerSize.y};
  t.center = {0.0f, 1.0f, 0.0f};
  t.trigger = true;
  zone.collider = t;
  if (withGameplay) {
    const nlohmann::ordered_json wake{
        {"target", "../Animal"}, {"call", "Animal_Enemy_Handler.SetEnemyNear"}, {"arg", true}};
    zone.components.push_back({{"type", "SceneTrigger"},
                               {"once", true},
                               {"onEnter", nlohmann::ordered_json::array({wake})}});
  }
  out.push_back(std::move(zone));
}

}  // namespace

nlohmann::ordered_json staticCompound() {
  return {{"type", "Rigidbody"}, {"bodyType", "static"}};
}

glm::vec3 triggerSize(const Bay& bay) {
  return {bay.size.x - kBayLineWidth, kTriggerHeight, bay.size.y - kBayLineWidth};
}

Part levelPart(const LevelPlan& level, const std::string& area, const std::string& arrowPrefab) {
  Part node;
  node.name = fmt::format("Level{}", level.number);
  node.shown = false;

  // The scenery is one static compound body, which the physics checks for moves as one node;
  // hurdles stay bodies of their own, so that every hurdle touched is a hit of its own.
  Part layout;
  layout.name = "Layout";
  layout.components.push_back({{"type", "StaticBatchRoot"}});
  layout.components.push_back(staticCompound());
  Part hurdles;
  hurdles.name = "Hurdles";
  for (Part& p : buildPieces(level.pieces, area, "")) {
    (p.tag == "hurdle" ? hurdles : layout).children.push_back(std::move(p));
  }
  bayLetter(layout.children, level.bay);
  node.children.push_back(std::move(layout));

  Part start;
  start.name = "StartPoint";
  start.position = worldPoint(level.start);
  start.yaw = level.start.heading;
  node.children.push_back(std::move(start));

  Part bay;
  bay.name = "ParkingBay";
  bay.tag = "Park";
  bay.position = worldPoint(level.bay.place);
  bay.yaw = level.bay.place.heading;
  HitShape trigger;
  trigger.size = triggerSize(level.bay);
  trigger.center = {0.0f, kTriggerHeight * 0.5f + 0.02f, 0.0f};
  trigger.trigger = true;
  bay.collider = trigger;
  bay.components.push_back(
      {{"type", "BayLines"}, {"ref_lines", "Lines"}, {"ref_lines_lit", "LinesLit"}});
  bay.children.push_back(bayLines("Lines", level.bay, kBayPaint, true));
  bay.children.push_back(bayLines("LinesLit", level.bay, kBayPaintLit, false));
  if (!arrowPrefab.empty()) {
    Part arrow;
    arrow.name = "GuideArrow";
    arrow.prefab = arrowPrefab;
    arrow.position = {0.0f, kArrowHeight, 0.0f};
    bay.children.push_back(std::move(arrow));
  }
  node.children.push_back(std::move(bay));
  node.children.push_back(std::move(hurdles));
  if (level.animal) animalParts(node.children, *level.animal, !arrowPrefab.empty());
  return node;
}

}  // namespace qv::levelgen
