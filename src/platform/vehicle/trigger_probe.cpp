/*
 * Counts ticks, exits and hits from the contact callbacks and, at an exit, checks the ticks
 * against the distance covered. The first stay after an exit stores the entry point and later
 * stays only count; the exit takes the straight line from there, writes the verdict and zeroes the
 * per-visit count, which arms the next entry.
 */
#include "platform/vehicle/trigger_probe.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/label.h"
#include "platform/vehicle/vehicle_controller.h"

namespace qv::vehicle {

void TriggerProbe::onTriggerStay(const scene::Contact& /*contact*/) {
  // Zero marks the first tick of a visit; later stays must leave the entry point alone.
  if (staysSinceEntry_ == 0) entry_ = node().position();
  ++stays_;
  ++staysSinceEntry_;
  show();
}

namespace {

// The length of a box trigger along `heading`, in metres (its size times its node's scale).
float lengthAlong(const scene::Node& trigger, const glm::vec3& heading) {
  const auto* c = trigger.getComponent<physics::Collider>();
  if (!c) return 0.0f;
  const glm::vec3 scaled = c->size * trigger.localScale();
  // In the trigger's own axes each side counts by its share of the heading: a 3 x 1 x 5 m box
  // gives 5 m along its z and 3 m along its x.
  const glm::vec3 local = glm::inverse(trigger.rotation()) * heading;
  return std::fabs(local.x) * scaled.x + std::fabs(local.y) * scaled.y +
         std::fabs(local.z) * scaled.z;
}

}  // namespace

void TriggerProbe::onTriggerExit(const scene::Contact& contact) {
  ++exits_;
  const glm::vec3 exit = node().position();
  const float travelled = glm::length(exit - entry_);
  // Entry and exit are both seen at the end of a tick: the car moved over one tick fewer.
  const float seconds = static_cast<float>(std::max(staysSinceEntry_ - 1, 1)) * 0.02f;
  const float speed = travelled / seconds;
  const auto* car = node().getComponent<VehicleController>();
  const float carLength = car ? car->handling.chassisSize.z : 0.0f;
  const float triggerLength = contact.other ? lengthAlong(*contact.other, node().forward()) : 0.0f;
  // At 10 m/s a 4 m car and a 6 m trigger give 10 / 0.2 = 50 ticks, so 48 to 52 match.
  const float predicted = speed > 0.1f ? (carLength + triggerLength) / (speed * 0.02f) : 0.0f;
  const bool matches = std::fabs(predicted - static_cast<float>(staysSinceEntry_)) <= 2.0f;
  verdict_ = matches ? "stays match the geometry" : "stays do not match the geometry";
  log::infof(
      "probe: left {} ({}) after {} ticks inside at {:.1f} km/h; (car {:.2f} m + trigger {:.2f} m) "
      "at that speed is {:.1f} ticks; car at ({:.2f}, {:.2f}, {:.2f})",
      contact.other ? contact.other->path() : std::string("a trigger"), contact.otherTag,
      staysSinceEntry_, speed * 3.6f, carLength, triggerLength, predicted, exit.x, exit.y, exit.z);
  staysSinceEntry_ = 0;
  show();
}

void TriggerProbe::onCollisionEnter(const scene::Contact& /*contact*/) {
  ++hits_;
  show();
}

void TriggerProbe::show() {
  if (ui::Label* l = label.getIfAlive()) {
    std::string text = fmt::format("stays {} exits {} hits {}", stays_, exits_, hits_);
    if (!verdict_.empty()) text += ": " + verdict_;
    l->setText(std::move(text));
  }
}

void TriggerProbe::registerType(scene::TypeRegistry& registry) {
  registry.add<TriggerProbe>("TriggerProbe").field("label", &TriggerProbe::label);
}

}  // namespace qv::vehicle
