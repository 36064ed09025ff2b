// The player-vehicle-spawned notification and the package's global settings.

#include <gtest/gtest.h>

#include <vector>

#include "platform/vehicle/player_vehicle_spawned.h"
#include "vehicle_fixture.h"

namespace qv::vehicle {
namespace {

using testing::carNode;
using testing::groundNode;

// Subscribes before a scene is loaded, so cars shown during the load are recorded too. Names are
// stored, not references, so the list stays readable whatever happens to the nodes.
class Spawned : public testing::VehicleSceneTest {
 protected:
  Spawned() {
    subscription = PlayerVehicleSpawned::subscribe(
        [this](VehicleController& v) { spawned.push_back(v.node().name()); });
  }
  // The callback holds this, so it must be removed before the fixture's members go. After a test
  // that has already unsubscribed, this is a second call with the same id.
  ~Spawned() override { PlayerVehicleSpawned::unsubscribe(subscription); }

  int subscription = 0;
  std::vector<std::string> spawned;
};

TEST_F(Spawned, OncePerPlayerVehicleShownAndNeverForComputerDrivenOnes) {
  load(R"({"nodes": [)" + groundNode() + "," + carNode("Red") + "," +
       carNode("Blue", R"(, "drivenByComputer": true)") + R"(,
       {"name": "Green", "shown": false, "components": [{"type": "VehicleController"}]}]})");
  // Blue is driven by the computer and Green is still hidden, which leaves Red.
  EXPECT_EQ(spawned, (std::vector<std::string>{"Red"}));
  node("/Green").setShown(true);  // the level setup shows the chosen car
  EXPECT_EQ(spawned, (std::vector<std::string>{"Red", "Green"}));
  frames(3);
  EXPECT_EQ(spawned.size(), 2u);
  // Showing again after hiding is a new spawn: Red, Green, Green makes three.
  node("/Green").setShown(false);
  node("/Green").setShown(true);
  EXPECT_EQ(spawned.size(), 3u);
  PlayerVehicleSpawned::unsubscribe(subscription);
  node("/Red").setShown(false);
  node("/Red").setShown(true);
  EXPECT_EQ(spawned.size(), 3u);
}

TEST_F(Spawned, TheSubscriberSeesTheCarAlreadyInThePhysics) {
  bool hadCar = false;
  const int id =
      PlayerVehicleSpawned::subscribe([&](VehicleController& v) { hadCar = v.car() != nullptr; });
  load(R"({"nodes": [)" + carNode() + "]}");
  // The callback refers to the local hadCar and must not outlive it.
  PlayerVehicleSpawned::unsubscribe(id);
  EXPECT_TRUE(hadCar);
}

class Settings : public testing::VehicleSceneTest {};

TEST_F(Settings, FetchedOnceKeptAcrossLoadsAndAbsentAfterDestruction) {
  // find() returns null when there is no settings object, while fetch() makes one.
  EXPECT_EQ(VehicleSettings::find(world), nullptr);
  EXPECT_EQ(VehicleSettings::controllerTypeIn(world), ControllerType::mobile);
  scene::Ref<VehicleSettings> kept = VehicleSettings::fetch(world);
  ASSERT_TRUE(kept.alive());
  EXPECT_TRUE(kept->node().survivesLoads());
  EXPECT_EQ(VehicleSettings::fetch(world), kept);
  // A value other than the default, so that the check on the new object can tell the two apart.
  kept->steerByWheel = true;
  kept->node().destroy();
  world.frame(0.0f);
  EXPECT_FALSE(kept.alive());
  EXPECT_THROW(kept->steerByWheel = false, scene::DeadReferenceError);
  scene::Ref<VehicleSettings> again = VehicleSettings::fetch(world);
  EXPECT_TRUE(again.alive());
  EXPECT_FALSE(again->steerByWheel);  // a fresh object with the defaults
}

TEST_F(Settings, SceneFilesAndOperationsSetThem) {
  load(R"({"nodes": [{"name": "Package", "components": [{"type": "VehicleSettings",
      "steerByTilt": true, "tiltSensitivity": 1.5, "controllerType": "keyboard"}]}]})");
  VehicleSettings& s = settings();
  EXPECT_EQ(&s, &component<VehicleSettings>("/Package"));
  EXPECT_TRUE(s.steerByTilt);
  EXPECT_EQ(VehicleSettings::controllerTypeIn(world), ControllerType::keyboard);
  EXPECT_TRUE(registry.invoke(s, "SetControllerType", std::string("custom")));
  EXPECT_EQ(s.controllerType, ControllerType::custom);
  // An unknown name is logged and leaves custom in place; in a scene file the same kind of mistake
  // makes the load throw, as the last check shows.
  s.SetControllerType("joystick");
  EXPECT_EQ(s.controllerType, ControllerType::custom);
  EXPECT_TRUE(logs.contains("unknown controller type 'joystick'"));
  // A negative sensitivity is ignored, so 1.5 from the scene file remains.
  s.SetTiltSensitivity(-2.0f);
  EXPECT_FLOAT_EQ(s.tiltSensitivity, 1.5f);
  EXPECT_THROW(load(R"({"nodes": [{"name": "X", "components": [{"type": "VehicleSettings",
      "controllerType": "wheel"}]}]})"),
               std::runtime_error);
}

}  // namespace
}  // namespace qv::vehicle
