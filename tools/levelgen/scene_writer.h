#pragma once
// Writes a mission's scene file: the city, the twenty level nodes, the player's vehicles and
// the gameplay HUD, all from the plan. The same plan always gives the same bytes.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levelgen/level_plan.h"
#include "levelgen/scene_part.h"

namespace qv::levelgen {

// What the mission scene takes from the other prefab folders. Empty entries are left out (a
// scene without them still loads as a layout, which is how the plans were first tried).
struct KitVehicle {
  std::string prefab;
  std::string paint;  // an override of the prefab's Body colour; empty keeps the prefab's
};

struct SceneKit {
  std::string hud;                   // the gameplay HUD prefab (GamePlayCanvasPanel on its root)
  std::vector<KitVehicle> vehicles;  // the player's vehicles, in the garage's order
  std::string arrow;                 // the guide arrow over the bay
};

// The scene as JSON nodes.
nlohmann::ordered_json missionScene(const MissionPlan& plan, const SceneKit& kit);
// The text of the scene file: one node a line where it fits, deterministic.
std::string sceneText(const nlohmann::ordered_json& scene);

// A part as a scene node.
nlohmann::ordered_json partNode(const Part& part);

}  // namespace qv::levelgen
