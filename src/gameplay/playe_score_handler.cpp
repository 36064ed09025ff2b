#include "gameplay/playe_score_handler.h"

#include <optional>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "core/game_controller.h"
#include "core/process_statics.h"
#include "core/saved_state_keys.h"
#include "gameplay/bay_fit.h"
#include "gameplay/bay_lines.h"
#include "gameplay/gameplay_canvas_panel.h"
#include "gameplay/replay_mode.h"
#include "gameplay/score_table.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/vehicle/vehicle_controller.h"

namespace quorvale {
namespace {

constexpr const char* kBayTag = "Park";
constexpr const char* kHurdleTag = "hurdle";

void setLabel(const qv::scene::Ref<qv::ui::Label>& label, std::string_view text) {
  if (auto* l = label.getIfAlive()) l->setText(std::string(text));
}

// The footprint of the bay's box trigger (its own Collider's size and centre, in the node's
// frame); empty when it has none.
std::optional<BayRect> bayRectOf(const qv::scene::Node& bay) {
  for (const auto* collider : bay.getComponents<qv::physics::Collider>()) {
    if (!collider->isTrigger || collider->shape != qv::physics::ColliderShape::box) continue;
    return BayRect{{collider->center.x, collider->center.z},
                   glm::abs(glm::vec2(collider->size.x, collider->size.z)) * 0.5f};
  }
  return std::nullopt;
}

// The tyres and the nose direction brought into the bay node's frame (scale included, as the
// collider's size is given in it). The nose points from the rear axle to the front one.
CarFootprint footprintInBay(const qv::scene::Node& bay, const std::array<glm::vec3, 4>& wheels) {
  const glm::mat4 toBay = glm::inverse(bay.worldMatrix());
  CarFootprint car;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    const glm::vec4 p = toBay * glm::vec4(wheels[i], 1.0f);
    car.wheels[i] = {p.x, p.z};
  }
  car.forward = (car.wheels[0] + car.wheels[1]) - (car.wheels[2] + car.wheels[3]);
  return car;
}

}  // namespace

void PlayeScore_Handler::onCreated() {
  trigger_Time = kSettleStart;
}

void PlayeScore_Handler::onFirstFrame() {
  count = 0;
  callonce = false;
}

void PlayeScore_Handler::onTriggerStay(const qv::scene::Contact& contact) {
  // Over the bay but not in it counts as outside it: no settling, no draining.
  if (contact.otherTag == kBayTag && !standsInBay(contact)) {
    leaveBay();
    return;
  }
  // A replay lights the bay's lines as the live run did, and judges nothing.
  if (ReplayMode::active()) return;
  // Inside a physics callback the frame time is the fixed physics step.
  const float step = world().time().deltaTime();
  trigger_Time = trigger_Time - step;
  if (trigger_Time > kSettleDone) return;
  if (contact.otherTag != kBayTag) return;
  player_in_triggerstay = true;
  auto* fill = requireComponent(ref_fill_image, "ref_fill_image", *this, warnings_);
  if (fill == nullptr) return;
  const float change = step * kFillDrain;
  fill->setFillAmount(fill->fillAmount() + change);
  // The toolkit clamps, so an emptied bar is exactly 0.
  if (fill->fillAmount() != 0.0f) return;
  completeLevel(Game_Controller::Instance().selected_Level);
}

void PlayeScore_Handler::completeLevel(std::int32_t level) {
  if (const LevelScore* score = levelScore(level)) {
    setLabel(ref_Time, score->time);
    setLabel(ref_Bonous, score->bonus);
    setLabel(ref_Reward_hit, score->rewardHit);
    setLabel(ref_Total, score->total);
  }
  sendCompleted();
  if (callonce) return;
  payReward(level);
}

void PlayeScore_Handler::payReward(std::int32_t level) {
  const LevelScore* score = levelScore(level);
  if (score == nullptr) return;
  auto& store = prefsOf(*this);
  balanceBeforeReward_ = store.getInt(keys::kMyGold, 0);
  Totalreward = score->reward + balanceBeforeReward_;
  store.setInt(keys::kMyGold, Totalreward);
  callonce = true;
}

void PlayeScore_Handler::onTriggerExit(const qv::scene::Contact& contact) {
  trigger_Time = kSettleStart;
  player_in_triggerstay = false;
  if (contact.otherTag == kBayTag) leaveBay();
}

bool PlayeScore_Handler::standsInBay(const qv::scene::Contact& contact) {
  const auto* car = node().getComponent<qv::vehicle::VehicleController>();
  const std::optional<BayRect> rect =
      contact.other != nullptr ? bayRectOf(*contact.other) : std::nullopt;
  if (car == nullptr || !rect) {
    warnings_.warn(*this, std::string(car == nullptr ? "the car has no VehicleController"
                                                     : "the bay has no box trigger") +
                              ", so touching the bay counts as standing in it");
    return true;
  }
  const bool inside =
      quorvale::standsInBay(*rect, footprintInBay(*contact.other, car->wheelGroundPoints()));
  if (inside) {
    inBay_ = true;
    if (auto* lines = contact.other->getComponent<BayLines>()) {
      lines->setLit(true);
      litLines_ = lines;
    }
  }
  return inside;
}

void PlayeScore_Handler::leaveBay() {
  if (auto* lines = litLines_.getIfAlive()) lines->setLit(false);
  litLines_ = {};
  if (!inBay_) return;
  // Stepping out of the lines is leaving the bay: the settle second starts again.
  inBay_ = false;
  trigger_Time = kSettleStart;
  player_in_triggerstay = false;
}

void PlayeScore_Handler::onCollisionEnter(const qv::scene::Contact& contact) {
  if (ReplayMode::active()) return;
  if (contact.otherTag == kHurdleTag) takeHit();
  auto* bar = requireComponent(ref_hit_image, "ref_hit_image", *this, warnings_);
  if (bar != nullptr && bar->fillAmount() <= 0.0f) sendFailed();
}

void PlayeScore_Handler::takeHit() {
  count = count + 1;
  auto* bar = requireComponent(ref_hit_image, "ref_hit_image", *this, warnings_);
  if (count == kFailingHit) {
    if (bar != nullptr) bar->setFillAmount(bar->fillAmount() - kHitDrain);
    sendFailed();
  }
  if (bar != nullptr) bar->setFillAmount(bar->fillAmount() - kHitDrain);
}

void PlayeScore_Handler::sendCompleted() {
  const auto& hud = Game_Controller::Instance().ref_GamePlayCanvas;
  if (auto* h = hud.getIfAlive()) {
    h->GameCompleted();
  } else {
    warnings_.warn(*this,
                   "the level is complete but no gameplay HUD is registered: " + hud.describe());
  }
}

void PlayeScore_Handler::sendFailed() {
  const auto& hud = Game_Controller::Instance().ref_GamePlayCanvas;
  if (auto* h = hud.getIfAlive()) {
    h->GameFailed();
  } else {
    warnings_.warn(*this,
                   "the level has failed but no gameplay HUD is registered: " + hud.describe());
  }
}

void PlayeScore_Handler::registerType(qv::scene::TypeRegistry& registry) {
  using J = PlayeScore_Handler;
  registerStaticsReset(&J::resetForTests);
  registry.add<J>("PlayeScore_Handler")
      .field("ref_fill_image", &J::ref_fill_image)
      .field("ref_hit_image", &J::ref_hit_image)
      .field("ref_Time", &J::ref_Time)
      .field("ref_Reward_hit", &J::ref_Reward_hit)
      .field("ref_Bonous", &J::ref_Bonous)
      .field("ref_Total", &J::ref_Total)
      .field("callonce", &J::callonce)
      .field("player_in_triggerstay", &J::player_in_triggerstay);
}

}  // namespace quorvale
