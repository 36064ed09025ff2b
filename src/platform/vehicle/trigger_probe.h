#pragma once
// A diagnostic for test lots: counts, on the car it sits on, the physics ticks spent in each
// trigger, the trigger exits and the collisions, shows them on a label and logs each exit.
//   {"type": "TriggerProbe", "label": "/Canvas/Probe"}
// The label reads "stays 63 exits 1 hits 0". After each exit from a box trigger crossed along the
// car's heading it also says whether the ticks inside match the geometry: (car length + trigger
// length) / (average speed inside x 0.02 s), within two ticks.

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::ui {
class Label;
}
namespace qv::scene {
class TypeRegistry;
}

namespace qv::vehicle {

class TriggerProbe : public scene::Component {
 public:
  scene::Ref<ui::Label> label;

  void onTriggerStay(const scene::Contact& contact) override;
  void onTriggerExit(const scene::Contact& contact) override;
  void onCollisionEnter(const scene::Contact& contact) override;
  void onFirstFrame() override { show(); }

  [[nodiscard]] std::int32_t stays() const { return stays_; }
  [[nodiscard]] std::int32_t exits() const { return exits_; }
  [[nodiscard]] std::int32_t hits() const { return hits_; }

  static void registerType(scene::TypeRegistry& registry);

 private:
  void show();

  std::int32_t stays_ = 0;
  std::int32_t staysSinceEntry_ = 0;
  std::int32_t exits_ = 0;
  std::int32_t hits_ = 0;
  glm::vec3 entry_{0.0f};
  std::string verdict_;
};

}  // namespace qv::vehicle
