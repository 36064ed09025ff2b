// qv_levelgen: writes the mission scenes from the level plans.
//   qv_levelgen [--assets DIR] [--out DIR]
// The plans are read from DIR/levels/missionN.json (the checkout's assets/ by default); the
// scenes go to OUT/MissionN.json (the build runs it with the build's generated scene folder).
// Each scene is written to a temporary file and renamed into place only when the write was
// complete, so an interrupted build never leaves half a scene behind.

#include <fmt/format.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <variant>

#include "levelgen/mission_files.h"

namespace {

// An empty result means written; otherwise what went wrong.
std::string writeWhole(const std::filesystem::path& out, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(out.parent_path(), ec);
  if (ec) return fmt::format("cannot create {}: {}", out.parent_path().string(), ec.message());
  const std::filesystem::path temporary = out.string() + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    file.flush();
    if (!file) return fmt::format("cannot write {}", temporary.string());
  }
  if (std::filesystem::file_size(temporary, ec) != text.size() || ec) {
    return fmt::format("{} came out short", temporary.string());
  }
  std::filesystem::rename(temporary, out, ec);
  if (ec)
    return fmt::format("cannot rename {} to {}: {}", temporary.string(), out.string(),
                       ec.message());
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path assets = QV_SOURCE_ASSET_DIR;
  std::filesystem::path outDir;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
      assets = argv[++i];
    } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      outDir = argv[++i];
    } else {
      fmt::print(stderr, "usage: qv_levelgen [--assets DIR] [--out DIR]\n");
      return 2;
    }
  }
  if (outDir.empty()) outDir = assets / "scenes";
  int failures = 0;
  for (int mission = 1; mission <= qv::levelgen::kMissionCount; ++mission) {
    auto scene = qv::levelgen::generateMission(assets, mission);
    if (auto* errors = std::get_if<std::vector<std::string>>(&scene)) {
      for (const auto& e : *errors) fmt::print(stderr, "{}\n", e);
      ++failures;
      continue;
    }
    const auto out = outDir / qv::levelgen::sceneFileName(mission);
    if (const std::string problem = writeWhole(out, std::get<std::string>(scene));
        !problem.empty()) {
      fmt::print(stderr, "qv_levelgen: {}\n", problem);
      ++failures;
      continue;
    }
    fmt::print("wrote {}\n", out.string());
  }
  return failures == 0 ? 0 : 1;
}
