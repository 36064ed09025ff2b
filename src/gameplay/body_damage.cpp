/*
 * Contacts arrive in onCollisionEnter(), which turns each into a side and an amount of damage for
 * strike(). strike() and mend() change the same four-part vector and end in paint(), which copies
 * all of it to the meshes of the named panels. The vector is the record of the damage and the
 * meshes hold copies of it.
 */
#include "gameplay/body_damage.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "gameplay/scene_events.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"

namespace quorvale {

CarSide sideStruck(const glm::vec3& local, float halfWidth, float halfLength) {
  const float across = std::abs(local.x) / std::max(halfWidth, 1e-3f);
  const float along = std::abs(local.z) / std::max(halfLength, 1e-3f);
  if (along >= across) return local.z >= 0.0f ? CarSide::front : CarSide::rear;
  return local.x >= 0.0f ? CarSide::left : CarSide::right;
}

void BodyDamage::onCollisionEnter(const qv::scene::Contact& contact) {
  const auto* events = node().getComponent<PlayerContactEvents>();
  const float damage = events != nullptr ? events->damageFor(contact.impactSpeed) : 0.0f;
  if (damage <= 0.0f) return;
  const glm::vec3 local =
      glm::vec3(glm::inverse(node().worldMatrix()) * glm::vec4(contact.point, 1.0f));
  strike(sideStruck(local, halfWidth, halfLength), damage);
}

void BodyDamage::strike(CarSide side, float damage) {
  // Written as negated comparisons so that NaN is turned away too; batteredAt is a divisor below.
  if (!(damage > 0.0f) || !(batteredAt > 0.0f)) return;
  // The order of CarSide is the order of the vector's components. From 0, 10 points against 50
  // make 0.2, or 3.2 sixteenths, which rounds up to 4 and stores 0.25.
  float& amount = amounts_[static_cast<int>(side)];
  // Sixteenths: a handful of looks per side, so the renderer keeps few materials.
  amount = std::min(1.0f, std::ceil((amount + damage / batteredAt) * 16.0f) / 16.0f);
  paint();
}

void BodyDamage::mend() {
  if (amounts_ == glm::vec4(0.0f)) return;
  amounts_ = glm::vec4(0.0f);
  paint();
}

void BodyDamage::paint() {
  for (const std::string& name : panels) {
    qv::scene::Node* panel = node().findChild(name);
    if (panel == nullptr) continue;
    for (auto* mesh : panel->getComponents<qv::render::MeshRenderer>()) {
      mesh->damage = amounts_;
      mesh->markMaterialChanged();
    }
  }
}

void BodyDamage::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<BodyDamage>("BodyDamage")
      .field("panels", &BodyDamage::panels)
      .field("batteredAt", &BodyDamage::batteredAt)
      .field("halfWidth", &BodyDamage::halfWidth)
      .field("halfLength", &BodyDamage::halfLength)
      .operation("mend", &BodyDamage::mend);
}

}  // namespace quorvale
