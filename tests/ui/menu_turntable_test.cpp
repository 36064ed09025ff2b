/*
 * Loads a one-node scene for each row, runs one second of frames and compares the node's heading
 * with speed times time scale.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <string>

#include "ui/menu_turntable.h"
#include "ui_world.h"

namespace quorvale {
namespace {

// The heading of the node's +Z in degrees, turning from +Z towards +X.
float headingDegrees(const qv::scene::Node& node) {
  const glm::vec3 f = node.forward();
  // x comes first so that +Z reads 0 and +X reads 90; the result wraps at 180, which the rows stay
  // clear of.
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST(MenuTurntable, TurnsWithGameTimeAndStandsStillWhilePaused) {
  struct Row {
    const char* speed;
    float timeScale;
    float heading;  // after one second of frames
  };
  const Row rows[] = {{"18", 1.0f, 18.0f},
                      {"-30", 1.0f, -30.0f},
                      {"18", 0.0f, 0.0f},
                      {"18", 0.5f, 9.0f},
                      {"0", 1.0f, 0.0f}};
  for (const Row& row : rows) {
    testing::UiWorld menu;
    menu.load(std::string(R"({"nodes": [{"name": "Table", "components": [
        {"type": "MenuTurntable", "degreesPerSecond": )") +
              row.speed + "}]}]}");
    menu.game.world->time().setTimeScale(row.timeScale);
    menu.frame(0.0f);  // first-frame steps
    // 50 frames of 0.02 s make the second: speed 18 at scale 0.5 gives 9 degrees.
    menu.frames(50, 0.02f);
    EXPECT_NEAR(headingDegrees(menu.node("/Table")), row.heading, 0.05f)
        << row.speed << " at " << row.timeScale;
    // The rotation has to keep unit length after fifty small turns.
    const glm::quat q = menu.node("/Table").localRotation();
    EXPECT_NEAR(glm::length(glm::vec4(q.x, q.y, q.z, q.w)), 1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace quorvale
