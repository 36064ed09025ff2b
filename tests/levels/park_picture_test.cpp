// Share on the level-complete panel of a mission scene: tapping it writes a PNG of the window's
// size into the data folder's shares/ that shows the car from above with the caption band under it,
// and the panel says where it went once it is saved (off the frame). A run that draws nothing
// says so and writes nothing.

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/game_services.h"
#include "core/game_controller.h"
#include "gameplay/gameplay_canvas_panel.h"
#include "gameplay/park_picture.h"
#include "gameplay/picture_caption.h"
#include "mission_drive.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/label.h"

namespace qv::levels {
namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0;
  int height = 0;
  std::shared_ptr<unsigned char> pixels;  // RGBA rows, top first

  [[nodiscard]] const unsigned char* at(int x, int y) const {
    return pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
};

Picture load(const fs::path& file) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 4);
  p.pixels.reset(data, stbi_image_free);
  return p;
}

// Mean difference per channel of two pictures over a box given in shares of the picture.
float difference(const Picture& a, const Picture& b, float x0, float y0, float x1, float y1) {
  double sum = 0.0;
  int n = 0;
  const auto pixel = [](float share, int size) {
    return static_cast<int>(share * static_cast<float>(size));
  };
  for (int y = pixel(y0, a.height); y < pixel(y1, a.height); ++y) {
    for (int x = pixel(x0, a.width); x < pixel(x1, a.width); ++x) {
      for (int c = 0; c < 3; ++c) sum += std::abs(a.at(x, y)[c] - b.at(x, y)[c]);
      n += 3;
    }
  }
  return n > 0 ? static_cast<float>(sum / n) : 0.0f;
}

int countNear(const Picture& p, int x0, int y0, int x1, int y1, raster::Rgba colour) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const unsigned char* px = p.at(x, y);
      n += std::abs(px[0] - colour.r) < 24 && std::abs(px[1] - colour.g) < 24 &&
                   std::abs(px[2] - colour.b) < 24
               ? 1
               : 0;
    }
  }
  return n;
}

std::string noticeOf(scene::World& world) {
  const scene::Node* node = world.find("/HUD/Complete/Notice");
  if (node == nullptr || !node->shownInHierarchy()) return {};
  return node->getComponent<ui::Label>()->text();
}

// Taps Share and runs frames until the picture has been saved off the frame (20 s of wall time
// at most); what the panel says then.
std::string shareAndWait(MissionSession& session, scene::Node& share) {
  const auto frame = [&] { session.frame(); };
  const std::string tapped = session.services().tapNode(share, frame);
  if (!tapped.empty()) return "the tap failed: " + tapped;
  const auto* picture = session.world().findComponent<quorvale::ParkPicture>();
  if (picture == nullptr) return "no ParkPicture";
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (picture->saving() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    frame();
  }
  if (picture->saving()) return "still saving after 20 s";
  return noticeOf(session.world());
}

TEST(ParkPicture, SharingKeepsAPictureOfTheCarAndSaysWhere) {
  MissionSession session(1, 3, true, {1280, 720});
  ASSERT_TRUE(session.error().empty()) << session.error();
  const auto frame = [&] { session.frame(); };
  frame();
  quorvale::Game_Controller::Instance().ref_GamePlayCanvas->GameCompleted();
  for (int i = 0; i < 80; ++i) frame();

  scene::World& world = session.world();
  scene::Node& share = *world.find("/HUD/Complete/Panel/Share");
  const std::string told = shareAndWait(session, share);
  ASSERT_EQ(told.rfind("Saved: ", 0), 0u) << told;
  const fs::path file = told.substr(7);
  EXPECT_EQ(file.parent_path(), session.services().prefs().path().parent_path() / "shares");
  const Picture withCar = load(file);
  ASSERT_NE(withCar.pixels, nullptr) << file << " is not a PNG";
  EXPECT_EQ(withCar.width, 1280);
  EXPECT_EQ(withCar.height, 720);

  // The same picture with the car's body hidden: only the middle, where the car lies, changes.
  scene::Node& car = *world.find("/Vehicles/Vehicle0");
  for (const auto& part : car.children()) part->setShown(false);
  frame();
  const std::string second = shareAndWait(session, share);
  ASSERT_EQ(second.rfind("Saved: ", 0), 0u) << second;
  EXPECT_NE(second, told) << "a second share keeps the first picture";
  const Picture noCar = load(second.substr(7));
  ASSERT_NE(noCar.pixels, nullptr);
  EXPECT_GT(difference(withCar, noCar, 0.42f, 0.4f, 0.58f, 0.6f), 25.0f) << "no car in the middle";
  EXPECT_LT(difference(withCar, noCar, 0.0f, 0.0f, 0.15f, 0.15f), 2.0f) << "the corner changed";

  // The caption band: the level's text on the left, the gold of the stars earned in the middle.
  const int band = quorvale::captionBandHeight(720);
  EXPECT_GT(countNear(withCar, 0, 720 - band, 430, 720, quorvale::kCaptionText), 400);
  EXPECT_GT(countNear(withCar, 500, 720 - band, 780, 720, quorvale::kStarLit), 400);
}

TEST(ParkPicture, ARunWithoutPicturesSaysSoAndWritesNothing) {
  MissionSession session(1, 1);
  ASSERT_TRUE(session.error().empty()) << session.error();
  const auto frame = [&] { session.frame(); };
  frame();
  quorvale::Game_Controller::Instance().ref_GamePlayCanvas->GameCompleted();
  for (int i = 0; i < 100; ++i) frame();
  scene::Node& share = *session.world().find("/HUD/Complete/Panel/Share");
  ASSERT_EQ(session.services().tapNode(share, frame), "");
  EXPECT_EQ(noticeOf(session.world()), quorvale::kNoPictureNotice);
  EXPECT_FALSE(fs::exists(session.services().prefs().path().parent_path() / "shares"));
}

}  // namespace
}  // namespace qv::levels
