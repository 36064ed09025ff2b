#pragma once
// A scene World with the physics, vehicle, UI and audio components registered and the
// services a level has: physics, scripted input, the recording audio device and the UI.
// Scenes come from JSON text through the real loader; frames are one fixed tick long.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/input/scripted_input.h"
#include "platform/log/log.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/register_physics_components.h"
#include "platform/scene/scene_blueprint.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/register_vehicle_components.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "support/scene_text.h"

namespace qv::vehicle::testing {

inline constexpr float kTick = physics::World::kTickSeconds;

// Writes down what the physics tells the car's node, as the parking judge would see it.
class ContactLog : public scene::Component {
 public:
  struct Entry {
    char kind;  // 's' stay, 'x' exit, 'e' enter
    std::string tag;
    float impactSpeed;
  };
  std::vector<Entry> entries;

  [[nodiscard]] int count(char kind, const std::string& tag) const {
    int n = 0;
    for (const Entry& e : entries) n += (e.kind == kind && e.tag == tag) ? 1 : 0;
    return n;
  }
  void onTriggerStay(const scene::Contact& c) override { entries.push_back({'s', c.otherTag, 0}); }
  void onTriggerExit(const scene::Contact& c) override { entries.push_back({'x', c.otherTag, 0}); }
  void onCollisionEnter(const scene::Contact& c) override {
    entries.push_back({'e', c.otherTag, c.impactSpeed});
  }
};

class VehicleSceneTest : public ::testing::Test {
 protected:
  VehicleSceneTest() {
    physics::registerPhysicsComponents(registry);
    registerVehicleComponents(registry);
    ui::registerUiComponents(registry);
    audio::registerAudioComponents(registry);
    registry.add<ContactLog>("ContactLog");
    world.setService<input::Input>(&keys);
    world.setService<audio::AudioDevice>(&audio);
    world.setService<ui::UiSystem>(&ui);
    audio.setListenerEnabled(true);
    audio.registerClip("engine_loop", 2.0);
    audio.registerClip("collision_thump", 0.4);
    audio.registerClip("tyre_squeal", 1.5);
  }
  ~VehicleSceneTest() override { world.setService<ui::UiSystem>(nullptr); }

  // Loads a scene from JSON text; throws with the loader's first message when it has errors.
  void load(const std::string& json) { qv::testing::loadSceneText(world, registry, json); }
  scene::Node& node(const std::string& path) { return qv::testing::nodeAt(world, path); }
  template <class T>
  T& component(const std::string& path) {
    return qv::testing::componentAt<T>(world, path);
  }

  // One frame of one fixed tick, with this frame's pointers for the UI.
  void frame(std::vector<ui::PointerState> pointers = {}) {
    keys.beginFrame();
    pendingKeys();
    ui.update(window, pointers);
    world.frame(kTick);
    audio.advanceTime(kTick);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }

  // Key changes are fed after beginFrame, as a backend does.
  void keyDown(input::Key key) { downs.push_back(key); }
  void keyUp(input::Key key) { ups.push_back(key); }

  VehicleSettings& settings() { return *VehicleSettings::fetch(world); }

  // Devices first: the world's nodes use them until the world is gone.
  log::CaptureSink logs;
  input::ScriptedInput keys;
  audio::RecordingAudioDevice audio;
  scene::TypeRegistry registry;
  scene::World world{&registry};
  physics::PhysicsSystem physics{world};
  ui::UiSystem ui{world};
  glm::vec2 window{1920.0f, 1080.0f};

 private:
  void pendingKeys() {
    for (input::Key k : downs) keys.pressKey(k);
    for (input::Key k : ups) keys.releaseKey(k);
    downs.clear();
    ups.clear();
  }
  std::vector<input::Key> downs;
  std::vector<input::Key> ups;
};

// A 400 x 1 x 400 m ground whose top is y = 0, grippy like a road.
inline std::string groundNode() {
  return R"({"name": "Ground", "tag": "ground", "position": [0, -0.5, 0], "scale": [400, 1, 400],
             "components": [{"type": "Collider", "friction": 0.9}]})";
}

// The player's car at the origin facing +Z, with a contact log.
inline std::string carNode(const std::string& name = "Car", const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "tag": "Player", "components": [
             {"type": "VehicleController")" +
         extra + R"(}, {"type": "ContactLog"}]})";
}

}  // namespace qv::vehicle::testing
