// The sandbox as a player first sees it: the real executable's code path, headless with
// software GL, one picture, checked where it matters.

#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>
#include <memory>

#include "app/game_app.h"

namespace qv::app {
namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  [[nodiscard]] std::array<int, 3> at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

Picture load(const std::string& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &channels, 3);
  if (!data) return p;
  p.rgb.assign(data, data + static_cast<std::size_t>(p.w) * p.h * 3);
  stbi_image_free(data);
  return p;
}

TEST(SandboxPicture, ReadsAsALitParkingSceneWithItsHud) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const auto dir =
      std::filesystem::temp_directory_path() / ("qv_sandbox_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  Options o;
  o.headless = true;
  o.scene = "Sandbox";
  o.frames = 3;
  o.dataDir = (dir / "data").string();
  o.screenshot = (dir / "sandbox.png").string();
  {
    GameApp app(o, QV_BUILD_DIR "/quorvale");
    ASSERT_EQ(app.run(), 0);
  }
  const Picture p = load(o.screenshot);
  ASSERT_EQ(p.w, 1280);
  ASSERT_EQ(p.h, 720);
  auto bluish = [](std::array<int, 3> c) { return c[2] > c[0] + 20 && c[2] > 120; };
  auto greyish = [](std::array<int, 3> c) {
    return std::abs(c[0] - c[1]) < 25 && std::abs(c[1] - c[2]) < 25 && c[0] > 50 && c[0] < 200;
  };
  EXPECT_TRUE(bluish(p.at(640, 8))) << "sky at the top";
  EXPECT_TRUE(greyish(p.at(330, 480))) << "asphalt in front of the camera";
  // The coin counter: its yellow "500" sits in the top-right pill.
  int yellow = 0;
  for (int y = 40; y < 80; ++y) {
    for (int x = 1140; x < 1225; ++x) {
      const auto c = p.at(x, y);
      yellow += c[0] > 200 && c[1] > 180 && c[2] < 160;
    }
  }
  EXPECT_GT(yellow, 200) << "the coin amount is drawn in yellow glyphs";
  // The gas pedal at the bottom right is green.
  const auto gas = p.at(1196, 560);
  EXPECT_GT(gas[1], gas[0] + 40) << "gas pedal";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv::app
