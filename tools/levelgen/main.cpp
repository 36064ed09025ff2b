// qv_levelgen: writes the mission scenes from the level plans.
//   qv_levelgen [--assets DIR]
// DIR (the checkout's assets/ by default) holds levels/missionN.json; the scenes go to
// DIR/scenes/MissionN.json.

#include <fmt/format.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <variant>

#include "levelgen/mission_files.h"

int main(int argc, char** argv) {
  std::filesystem::path assets = QV_SOURCE_ASSET_DIR;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
      assets = argv[++i];
    } else {
      fmt::print(stderr, "usage: qv_levelgen [--assets DIR]\n");
      return 2;
    }
  }
  int failures = 0;
  for (int mission = 1; mission <= qv::levelgen::kMissionCount; ++mission) {
    auto scene = qv::levelgen::generateMission(assets, mission);
    if (auto* errors = std::get_if<std::vector<std::string>>(&scene)) {
      for (const auto& e : *errors) fmt::print(stderr, "{}\n", e);
      ++failures;
      continue;
    }
    const auto out = qv::levelgen::scenePath(assets, mission);
    std::ofstream(out, std::ios::binary) << std::get<std::string>(scene);
    fmt::print("wrote {}\n", out.string());
  }
  return failures == 0 ? 0 : 1;
}
