// Each camera view as the player sees it, in the real mission scenes at a 16:9 and a wide phone
// size: the car is painted one known colour, parked where the autopilot passes close to the bay,
// and every view is drawn twice, once with the scenery and once without it. The car must show
// whole (its bounds project inside the picture and its paint stays off the picture's edges),
// big enough to steer by, and not cut by scenery (nearly every car pixel of the bare picture is
// still car in the full one); in the chase and top-down views the bay is in the picture with
// nothing solid between it and the camera. QV_CAMERA_PICTURES=DIR keeps the pictures.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <cstdlib>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/game_services.h"
#include "core/game_controller.h"
#include "gameplay/change_camera.h"
#include "mission_drive.h"
#include "platform/physics/physics_system.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/vehicle/chase_camera_component.h"
#include "platform/vehicle/vehicle_controller.h"
#include "shipped_plans.h"

namespace qv::levels {
namespace {

constexpr float kNearBay = 6.0f;  // metres from the bay's centre where the pictures are taken

struct PictureCase {
  int mission;
  int level;
  glm::ivec2 size;
};

struct CarPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool found = false;
};

scene::Node* playerCar(scene::World& world) {
  const int vehicle = quorvale::Game_Controller::Instance().selected_vechicle;
  return world.find(fmt::format("/Vehicles/Vehicle{}", vehicle));
}

glm::vec3 bayCentre(const levelgen::LevelPlan& level) {
  const levelgen::Place& p = level.bay.place;
  return {p.at.x, p.elevation + 0.05f, p.at.y};
}

std::array<glm::vec3, 4> bayCorners(const levelgen::LevelPlan& level) {
  const glm::quat turn = glm::angleAxis(glm::radians(level.bay.place.heading), glm::vec3(0, 1, 0));
  const glm::vec2 half = level.bay.size * 0.5f;
  std::array<glm::vec3, 4> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const glm::vec3 local(i & 1 ? half.x : -half.x, 0.0f, i & 2 ? half.y : -half.y);
    out[i] = bayCentre(level) + turn * local;
  }
  return out;
}

// Where the autopilot's car first comes within kNearBay of the bay: a spot on the route, so
// standing there touches nothing.
CarPose poseNearTheBay(int mission, const levelgen::LevelPlan& level) {
  MissionSession session(mission, level.number);
  CarPose pose;
  if (!session.error().empty()) return pose;
  scene::Node* car = playerCar(session.world());
  if (car == nullptr) return pose;
  const glm::vec3 bay = bayCentre(level);
  driveLoadedLevel(session.world(), session.services(), level, 60.0f, [&] {
    session.frame();
    const glm::vec3 at = car->position();
    if (!pose.found && glm::distance(glm::vec2(at.x, at.z), glm::vec2(bay.x, bay.z)) < kNearBay) {
      pose = {at, car->rotation(), true};
    }
  });
  return pose;
}

// The car's meshes, painted flat so that its pixels can be told from everything else, and the
// box around them in the car's own frame.
struct CarBox {
  glm::vec3 lo{std::numeric_limits<float>::max()};
  glm::vec3 hi{std::numeric_limits<float>::lowest()};
};

void paint(scene::Node& node, const glm::mat4& carFromWorld, CarBox& box) {
  if (node.shown()) {
    for (render::MeshRenderer* mesh : node.getComponents<render::MeshRenderer>()) {
      mesh->color = Color{1.0f, 0.0f, 1.0f, 1.0f};
      mesh->emissive = Color::black();
      mesh->unlit = true;
      mesh->transparent = false;
      mesh->markMaterialChanged();
      const glm::vec3 half =
          glm::vec3(mesh->size.x, mesh->size.y,
                    mesh->shape == render::Shape::cylinder ? mesh->size.x : mesh->size.z) *
          0.5f;
      const glm::mat4 m = carFromWorld * node.worldMatrix();
      for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                               i & 4 ? half.z : -half.z);
        const glm::vec3 p = glm::vec3(m * glm::vec4(mesh->offset + corner, 1.0f));
        box.lo = glm::min(box.lo, p);
        box.hi = glm::max(box.hi, p);
      }
    }
  }
  for (const auto& child : node.children()) paint(*child, carFromWorld, box);
}

bool isPaint(const render::Rgba8& c) {
  return c[0] > 200 && c[1] < 60 && c[2] > 200;
}

struct PaintCount {
  int total = 0;
  int onEdge = 0;  // in the outermost row or column
};

PaintCount countPaint(const render::Image& image) {
  PaintCount n;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!isPaint(image.at(x, y))) continue;
      ++n.total;
      n.onEdge += x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
    }
  }
  return n;
}

// Normalised device coordinates of a world point in the last frame drawn; z < -1 when behind.
glm::vec3 projected(const render::RenderSystem& rs, const glm::vec3& p) {
  const glm::vec4 clip = rs.projection() * rs.view() * glm::vec4(p, 1.0f);
  if (clip.w <= 1e-4f) return {0.0f, 0.0f, -2.0f};
  return glm::vec3(clip) / clip.w;
}

bool inPicture(const glm::vec3& ndc) {
  return ndc.z >= -1.0f && ndc.z <= 1.0f && std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f;
}

class CameraPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(CameraPictures, EveryViewShowsTheWholeCarAndTheBayNearIt) {
  const PictureCase c = GetParam();
  const levelgen::MissionPlan& plan = shippedPlan(c.mission);
  const levelgen::LevelPlan& level = plan.levels.at(static_cast<std::size_t>(c.level - 1));
  const CarPose near = poseNearTheBay(c.mission, level);
  ASSERT_TRUE(near.found) << "the autopilot never came near the bay";

  MissionSession session(c.mission, c.level, true, c.size);
  ASSERT_TRUE(session.error().empty()) << session.error();
  scene::World& world = session.world();
  session.frame();
  scene::Node* car = playerCar(world);
  ASSERT_NE(car, nullptr);
  car->setPosition(near.position);
  car->setRotation(near.rotation);
  session.frame();
  session.frame();
  const glm::mat4 worldFromCar =
      glm::translate(glm::mat4(1.0f), near.position) * glm::mat4_cast(near.rotation);
  CarBox box;
  paint(*car, glm::inverse(worldFromCar), box);

  auto* camera = vehicle::ChaseCameraComponent::current(world);
  ASSERT_NE(camera, nullptr);
  const auto& physics = world.service<physics::PhysicsSystem>()->physicsWorld();
  render::RenderSystem& rs = session.services().renderSystem();
  auto* button = world.findComponent<quorvale::ChangeCamera>();
  ASSERT_NE(button, nullptr) << "no camera button";
  const char* keep = std::getenv("QV_CAMERA_PICTURES");
  for (const vehicle::CameraView view : quorvale::kCameraViews) {
    SCOPED_TRACE(fmt::format("view {}", static_cast<int>(view)));
    // The level starts in the chase view; the button steps through the others.
    if (view != quorvale::kCameraViews.front()) button->CameraChange();
    ASSERT_EQ(camera->view(), view);
    session.frame();
    session.frame();
    const render::Image full = rs.renderer()->readPixels();
    ASSERT_EQ(full.width, c.size.x);
    ASSERT_EQ(full.height, c.size.y);

    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner(i & 1 ? box.hi.x : box.lo.x, i & 2 ? box.hi.y : box.lo.y,
                             i & 4 ? box.hi.z : box.lo.z);
      const glm::vec3 ndc = projected(rs, glm::vec3(worldFromCar * glm::vec4(corner, 1.0f)));
      EXPECT_TRUE(inPicture(ndc)) << "a corner of the car is out of the picture at " << ndc.x
                                  << ", " << ndc.y;
    }
    // The bay near the car: all of it from above; its middle from the chase view when the car
    // faces it (backing in, the chase view sees it once the car reverses and it looks back);
    // the low view has the car itself in the way.
    const glm::vec3 bay = bayCentre(level);
    const glm::vec3 carAhead = near.rotation * glm::vec3(0, 0, 1);
    const bool facesBay = glm::dot(bay - near.position, carAhead) > 0.0f;
    if (view == vehicle::CameraView::topDown) {
      for (const glm::vec3& corner : bayCorners(level)) {
        EXPECT_TRUE(inPicture(projected(rs, corner))) << "a corner of the bay is out of sight";
      }
    }
    if (view == vehicle::CameraView::topDown || (view == vehicle::CameraView::chase && facesBay)) {
      EXPECT_TRUE(inPicture(projected(rs, bay))) << "the bay is out of the picture";
      physics::QueryFilter scenery;
      scenery.groups = physics::groups::kStatic;
      const glm::vec3 eye = camera->pose().position;
      EXPECT_FALSE(physics.raycast(eye, bay + glm::normalize(eye - bay) * 0.3f, scenery))
          << "scenery hides the bay";
    }

    // The same view without the scenery: the camera stays put, the game stands still.
    camera->node().getComponent<vehicle::ChaseCameraComponent>()->setEnabled(false);
    world.time().setTimeScale(0.0f);
    std::vector<scene::Node*> hidden;
    for (const auto& root : world.roots()) {
      if (root->name() == "Ground" || root->name() == "City" || root->name() == "Levels") {
        if (root->shown()) hidden.push_back(root.get());
      }
    }
    for (scene::Node* n : hidden) n->setShown(false);
    session.frame();
    const render::Image bare = rs.renderer()->readPixels();
    for (scene::Node* n : hidden) n->setShown(true);
    world.time().setTimeScale(1.0f);
    camera->setEnabled(true);
    session.frame();

    const PaintCount seen = countPaint(full);
    const PaintCount alone = countPaint(bare);
    EXPECT_EQ(alone.onEdge, 0) << "the car runs off the picture";
    EXPECT_GT(alone.total, c.size.y * c.size.y / 100) << "the car is too small to steer by";
    EXPECT_GT(seen.total, alone.total * 97 / 100)
        << "scenery cuts the car: " << seen.total << " of its " << alone.total << " pixels show";
    if (keep != nullptr) {
      const std::string stem = fmt::format("{}/m{}_l{:02}_{}x{}_view{}", keep, c.mission, c.level,
                                           c.size.x, c.size.y, static_cast<int>(view));
      render::savePng(stem + ".png", full);
      render::savePng(stem + "_bare.png", bare);
    }
  }
}

std::vector<PictureCase> pictureCases() {
  const int levels[][2] = {{1, 1}, {1, 9},  {1, 14}, {1, 17}, {1, 20},
                           {2, 5}, {2, 12}, {3, 8},  {3, 18}};
  std::vector<PictureCase> out;
  for (const auto& [mission, level] : levels) {
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080)}) {
      out.push_back({mission, level, size});
    }
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, CameraPictures, ::testing::ValuesIn(pictureCases()),
                         [](const ::testing::TestParamInfo<PictureCase>& p) {
                           return fmt::format("Mission{}Level{}At{}x{}", p.param.mission,
                                              p.param.level, p.param.size.x, p.param.size.y);
                         });

}  // namespace
}  // namespace qv::levels
