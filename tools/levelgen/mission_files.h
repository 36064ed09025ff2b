#pragma once
// Where the plans and the scenes live, and the whole step from a plan file to scene text.

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "levelgen/scene_writer.h"

namespace qv::levelgen {

inline constexpr int kMissionCount = 3;

std::filesystem::path planPath(const std::filesystem::path& assets, int mission);
// "MissionN.json": the build writes it into its generated scene folder.
std::string sceneFileName(int mission);

// The prefabs of the other folders that exist under `assets`.
SceneKit findSceneKit(const std::filesystem::path& assets);

// The scene text for mission `mission`, or the plan's errors.
std::variant<std::string, std::vector<std::string>> generateMission(
    const std::filesystem::path& assets, int mission);

}  // namespace qv::levelgen
