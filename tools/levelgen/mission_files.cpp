/*
 * Takes one mission from its plan file to scene text, without writing anything to disk. The plan
 * is read first, and if that gives errors their messages are returned before any prefab is looked
 * for. Otherwise the asset folder is probed for the prefabs present, and plan and kit together go
 * through missionScene and sceneText.
 */
#include "levelgen/mission_files.h"

#include <fmt/format.h>

#include "levelgen/plan_reader.h"

namespace qv::levelgen {
namespace {

// The gameplay and vehicle prefabs the scenes are built from, once they exist.
constexpr const char* kHudPrefab = "prefabs/gameplay/gameplay_hud.json";
constexpr const char* kArrowPrefab = "prefabs/gameplay/guide_arrow.json";
constexpr const char* kGenericCar = "prefabs/gameplay/player_car.json";

// The garage's vehicles in its order, with the paint the generic car takes in their place.
struct GarageVehicle {
  const char* prefab;
  const char* paint;
};
constexpr GarageVehicle kGarage[] = {{"prefabs/vehicles/player_hatchback.json", "#e8742a"},
                                     {"prefabs/vehicles/player_sedan.json", "#2e86c1"},
                                     {"prefabs/vehicles/player_pickup.json", "#27ae60"},
                                     {"prefabs/vehicles/player_suv.json", "#7f8c8d"},
                                     {"prefabs/vehicles/player_sports.json", "#f1c40f"},
                                     {"prefabs/vehicles/player_van.json", "#f4f6f7"}};

// An empty string stands for a prefab that is not there. A missing file is no error, but this form
// of `exists` throws if the file's status cannot be read.
std::string ifPresent(const std::filesystem::path& assets, const char* prefab) {
  return std::filesystem::exists(assets / prefab) ? prefab : "";
}

}  // namespace

std::filesystem::path planPath(const std::filesystem::path& assets, int mission) {
  return assets / "levels" / fmt::format("mission{}.json", mission);
}

std::string sceneFileName(int mission) {
  return fmt::format("Mission{}.json", mission);
}

// Vehicles keep the garage's order. One with no prefab of its own becomes the generic car in its
// paint, or is dropped if that is missing too, which moves later ones up: with only the sedan
// present, it is entry 0.
SceneKit findSceneKit(const std::filesystem::path& assets) {
  SceneKit kit;
  kit.hud = ifPresent(assets, kHudPrefab);
  kit.arrow = ifPresent(assets, kArrowPrefab);
  const bool generic = std::filesystem::exists(assets / kGenericCar);
  for (const GarageVehicle& v : kGarage) {
    if (std::filesystem::exists(assets / v.prefab)) {
      // The paint stays empty because it is meant for the generic car only.
      kit.vehicles.push_back({v.prefab, ""});
    } else if (generic) {
      kit.vehicles.push_back({kGenericCar, v.paint});
    }
  }
  return kit;
}

std::variant<std::string, std::vector<std::string>> generateMission(
    const std::filesystem::path& assets, int mission) {
  auto plan = readPlanFile(planPath(assets, mission));
  if (auto* errors = std::get_if<PlanErrors>(&plan)) return errors->messages;
  return sceneText(missionScene(std::get<MissionPlan>(plan), findSceneKit(assets)));
}

}  // namespace qv::levelgen
