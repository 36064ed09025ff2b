#pragma once
// A world with the UI types registered, a UI system, and helpers to load a scene from JSON
// text with the real scene loader and to drive pointers frame by frame.

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <cmath>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/scene_blueprint.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_system.h"
#include "support/scene_text.h"

namespace qv::ui::testing {

// The far end of scene bindings: remembers what buttons and sliders told it.
class Recorder : public scene::Component {
 public:
  std::vector<std::string> clicks;
  std::vector<float> values;
  void Clicked(std::string what) { clicks.push_back(std::move(what)); }
  void Changed(float value) { values.push_back(value); }
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() : world(&registry), ui(world) {
    registerUiComponents(registry);
    registry.add<Recorder>("Recorder")
        .operation("Clicked", &Recorder::Clicked)
        .operation("Changed", &Recorder::Changed);
    world.setService<UiSystem>(&ui);
    // Bindings name "/Rec"; a surviving root is found from every scene.
    scene::Node& rec = world.createNode("Rec");
    recorder = static_cast<Recorder*>(&rec.attachComponent(registry.create("Recorder")));
    rec.markSurvivesLoads();
  }

  // Loads a scene from JSON text; throws with the loader's first message when it has errors.
  void load(const std::string& json) { qv::testing::loadSceneText(world, registry, json); }
  scene::Node& node(const std::string& path) { return qv::testing::nodeAt(world, path); }
  template <class T>
  T& component(const std::string& path) {
    return qv::testing::componentAt<T>(world, path);
  }

  // The centre of a node's layout rect, in window pixels.
  glm::vec2 centre(const std::string& path) {
    const auto rect = ui.screenRect(node(path));
    if (!rect) throw std::runtime_error(path + " is not under a canvas");
    return rect->center();
  }

  void frame(std::vector<PointerState> pointers = {}) { ui.update(window, pointers); }
  void press(glm::vec2 at, PointerId id = 0) { frame({{id, at, true, true, false}}); }
  void move(glm::vec2 at, PointerId id = 0) { frame({{id, at, false, true, false}}); }
  void release(glm::vec2 at, PointerId id = 0) { frame({{id, at, false, false, true}}); }
  void tap(glm::vec2 at, PointerId id = 0) {
    press(at, id);
    release(at, id);
  }

  const DrawList& draw() { return ui.buildDrawList(); }

  scene::TypeRegistry registry;
  scene::World world;
  UiSystem ui;
  Recorder* recorder = nullptr;
  glm::vec2 window{1920.0f, 1080.0f};
};

// The first item of kind T drawn for the node at `path`, or null.
template <class T>
const T* itemOf(const DrawList& list, const scene::Node& node) {
  for (const auto& item : list.items) {
    if (const auto* t = std::get_if<T>(&item); t && t->node == &node) return t;
  }
  return nullptr;
}

inline float triangleArea(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  const glm::vec2 u = b.position - a.position;
  const glm::vec2 v = c.position - a.position;
  return std::abs(u.x * v.y - u.y * v.x) * 0.5f;
}

inline float coveredArea(std::span<const UiVertex> triangles) {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    area += triangleArea(triangles[i], triangles[i + 1], triangles[i + 2]);
  }
  return area;
}

inline Rect vertexBounds(std::span<const UiVertex> triangles) {
  glm::vec2 lo(INFINITY);
  glm::vec2 hi(-INFINITY);
  for (const auto& v : triangles) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return Rect::fromMinMax(lo, hi);
}

// A rect that is anchored and pivoted at the canvas's top-left, in canvas units: easy to
// read in scene text.
inline std::string placedAt(float x, float y, float w, float h) {
  return "{\"type\": \"RectTransform\", \"anchorMin\": [0, 0], \"anchorMax\": [0, 0], "
         "\"pivot\": [0, 0], \"position\": [" +
         std::to_string(x) + ", " + std::to_string(y) + "], \"size\": [" + std::to_string(w) +
         ", " + std::to_string(h) + "]}";
}

}  // namespace qv::ui::testing
