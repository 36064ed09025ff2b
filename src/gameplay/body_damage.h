#pragma once
// BodyDamage sits on a player car that has a health bar: a hard impact scratches and dents the
// side of the car it landed on. Where the blow struck, in the car's own frame, says which side
// took it (front +z, rear, left +x, right); the damage the car's PlayerContactEvents make of
// it says how much. Each side's amount goes to the painted panels' material, where the faces
// turned toward that side darken. A restarted level loads a fresh car; the repair kit mends the
// panels together with the health bar (UIController calls mend()).
//   {"type": "BodyDamage", "panels": ["Body", "Roof"], "batteredAt": 50}

#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/component.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

enum class CarSide { front, rear, left, right };

// The side of a car a blow at `local` (the car's frame: +z ahead, +x left) struck, weighed
// against the car's half width and half length so a corner goes to the nearer face.
CarSide sideStruck(const glm::vec3& local, float halfWidth, float halfLength);

class BodyDamage : public qv::scene::Component {
 public:
  std::vector<std::string> panels{"Body", "Roof"};  // children whose paint shows the damage
  float batteredAt = 50.0f;  // damage points on one side that batter it fully
  float halfWidth = 0.9f;    // the physical car every vehicle shares
  float halfLength = 2.1f;

  void onCollisionEnter(const qv::scene::Contact& contact) override;
  // Adds `damage` points to one side, as a blow there would.
  void strike(CarSide side, float damage);
  void mend();
  // Front, rear, left, right: 0 whole .. 1 battered, in steps of a sixteenth.
  [[nodiscard]] glm::vec4 amounts() const { return amounts_; }

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  void paint();

  glm::vec4 amounts_{0.0f};
};

}  // namespace quorvale
