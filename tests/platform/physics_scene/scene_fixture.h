#pragma once
// A scene World with the physics components registered and a PhysicsSystem, scenes loaded
// from JSON text through the real loader, and a component that writes down every contact.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_blueprint.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "support/scene_text.h"

namespace qv::physics::testing {

class ContactLog : public scene::Component {
 public:
  struct Entry {
    char kind;  // 's' stay, 'x' exit, 'e' enter
    std::string tag;
    const scene::Node* other;
    float impactSpeed;
  };
  std::vector<Entry> entries;

  [[nodiscard]] int count(char kind, const std::string& tag) const {
    int n = 0;
    for (const Entry& e : entries) n += (e.kind == kind && e.tag == tag) ? 1 : 0;
    return n;
  }
  void onTriggerStay(const scene::Contact& c) override { note('s', c); }
  void onTriggerExit(const scene::Contact& c) override { note('x', c); }
  void onCollisionEnter(const scene::Contact& c) override { note('e', c); }

 private:
  void note(char kind, const scene::Contact& c) {
    entries.push_back({kind, c.otherTag, c.other, c.impactSpeed});
  }
};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    registerPhysicsComponents(registry);
    registry.add<ContactLog>("ContactLog");
  }

  // Loads a scene from JSON text; throws with the loader's first message when it has errors.
  void load(const std::string& json) { qv::testing::loadSceneText(world, registry, json); }
  scene::Node& node(const std::string& path) { return qv::testing::nodeAt(world, path); }
  template <class T>
  T& component(const std::string& path) {
    return qv::testing::componentAt<T>(world, path);
  }

  // Frames of exactly one fixed tick each.
  void ticks(int count) {
    for (int i = 0; i < count; ++i) world.frame(World::kTickSeconds);
  }

  log::CaptureSink logs;
  scene::TypeRegistry registry;
  scene::World world{&registry};
  PhysicsSystem physics{world};
};

// A 100 x 1 x 100 m static ground whose top face is y = 0.
inline std::string groundNode(const std::string& tag = "ground") {
  return R"({"name": "Ground", "tag": ")" + tag +
         R"(", "position": [0, -0.5, 0], "scale": [100, 1, 100],
             "components": [{"type": "Collider", "shape": "box"}]})";
}

}  // namespace qv::physics::testing
