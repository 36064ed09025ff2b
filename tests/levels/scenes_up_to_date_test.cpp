// The committed mission scenes are exactly what the generator writes from the plans now, so
// a plan change without regenerating (or a hand edit of a scene) is caught.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <variant>

#include "levelgen/mission_files.h"

namespace qv::levelgen {
namespace {

std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MissionScenes : public ::testing::TestWithParam<int> {};

TEST_P(MissionScenes, MatchWhatTheGeneratorWrites) {
  const std::filesystem::path assets = QV_SOURCE_DIR "/assets";
  auto generated = generateMission(assets, GetParam());
  ASSERT_TRUE(std::holds_alternative<std::string>(generated))
      << std::get<std::vector<std::string>>(generated).front();
  const std::string committed = fileText(scenePath(assets, GetParam()));
  // Comparing sizes first keeps a failure message short.
  ASSERT_EQ(committed.size(), std::get<std::string>(generated).size())
      << scenePath(assets, GetParam()) << " is stale: run qv_levelgen";
  EXPECT_TRUE(committed == std::get<std::string>(generated))
      << scenePath(assets, GetParam()) << " is stale: run qv_levelgen";
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionScenes, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace qv::levelgen
