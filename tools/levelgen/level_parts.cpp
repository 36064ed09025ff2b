#include "levelgen/level_parts.h"

#include <fmt/format.h>

#include "levelgen/pieces.h"

namespace qv::levelgen {
namespace {

constexpr const char* kBayPaint = "#f5d142";

void bayPaint(std::vector<Part>& out, const Bay& bay) {
  const Place& p = bay.place;
  const float w = bay.size.x;
  const float l = bay.size.y;
  const float y = p.elevation + 0.028f;
  auto at = [&](float x, float z) {
    const glm::vec2 g = localToGround(p, {x, z});
    return glm::vec3(g.x, y, g.y);
  };
  out.push_back(paint("BaySideL", at(w * 0.5f, 0.0f), {0.16f, l}, p.heading, kBayPaint));
  out.push_back(paint("BaySideR", at(-w * 0.5f, 0.0f), {0.16f, l}, p.heading, kBayPaint));
  out.push_back(paint("BayFront", at(0.0f, l * 0.5f), {w + 0.16f, 0.16f}, p.heading, kBayPaint));
  out.push_back(paint("BayBack", at(0.0f, -l * 0.5f), {w + 0.16f, 0.16f}, p.heading, kBayPaint));
  // A large P in the middle of the bay.
  out.push_back(paint("BayLetterStem", at(0.35f, 0.0f), {0.22f, 1.6f}, p.heading, kBayPaint));
  out.push_back(paint("BayLetterTop", at(0.0f, 0.7f), {0.7f, 0.22f}, p.heading, kBayPaint));
  out.push_back(paint("BayLetterMid", at(0.0f, 0.05f), {0.7f, 0.22f}, p.heading, kBayPaint));
  out.push_back(paint("BayLetterBow", at(-0.35f, 0.38f), {0.22f, 0.85f}, p.heading, kBayPaint));
}

}  // namespace

glm::vec3 triggerSize(const Bay& bay) {
  return {bay.size.x - 2.0f * kTriggerInsetSide, kTriggerHeight,
          bay.size.y - 2.0f * kTriggerInsetEnd};
}

Part levelPart(const LevelPlan& level, const std::string& area, bool withGameplay) {
  Part node;
  node.name = fmt::format("Level{}", level.number);
  node.shown = false;

  Part layout;
  layout.name = "Layout";
  layout.components.push_back({{"type", "StaticBatchRoot"}});
  layout.children = buildPieces(level.pieces, area, "");
  bayPaint(layout.children, level.bay);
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
  ColliderSpec trigger;
  trigger.size = triggerSize(level.bay);
  trigger.center = {0.0f, kTriggerHeight * 0.5f + 0.02f, 0.0f};
  trigger.trigger = true;
  bay.collider = trigger;
  Part arrow;
  arrow.name = "GuideArrow";
  arrow.prefab = "prefabs/city/guide_arrow.json";
  arrow.position = {0.0f, kArrowHeight, 0.0f};
  if (withGameplay) arrow.components.push_back({{"type", "ArrowControl"}});
  bay.children.push_back(std::move(arrow));
  node.children.push_back(std::move(bay));
  return node;
}

}  // namespace qv::levelgen
