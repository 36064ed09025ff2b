#pragma once
// PlayeScore_Handler: the parking judge on the player vehicle. It decides how a level ends from
// the vehicle's physics events.
//
// Parking. The car is in the bay (tagged "Park") only while all four tyres touch the ground
// inside the bay's lines (the footprint of its trigger box) and it points within 15 degrees of
// the bay's axis, nose in or tail in; over the bay but not in it counts as outside, and
// stepping out of the lines is leaving the bay. The bay's lines are lit while the car is in.
// While the vehicle stays inside any trigger, a settle timer (4 s at the start) runs
// down by the physics step, once per trigger it is inside. Once the timer is at or below 3 and
// the trigger is the bay (tagged "Park"), each step drains the fill bar by 0.2 per second; the
// bar that reaches 0 completes the level: the four result labels take the level's figures, the
// HUD gets GameCompleted(), and the level's reward is added to "MyGold" once per scene load.
// A full bar in one bay therefore takes 1 s to settle and 5 s to drain. While the vehicle stays
// after that, the labels and the signal repeat each step (the HUD ignores them); the reward is
// not paid again. Leaving any trigger starts the settle timer again from 4; the bar keeps
// what it has drained.
//
// Hurdles. Each collision with a collider tagged "hurdle" counts a hit and takes 0.2 off the hit
// bar; the fourth takes 0.2 more first and fails the level at once. Any collision while the
// hit bar is at or below 0 fails the level too. The hit count is process-wide (the failed panel
// shows it) and starts at 0 with each scene's judge.
//
// Levels outside 1..20 complete as well, but keep the scene's label texts and pay nothing.
//
// While a replay plays (replay_mode.h) the judge only lights the bay's lines: no settling, no
// hits, no signals, no reward.

#include <cstdint>

#include "gameplay/gameplay_access.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class TypeRegistry;
}
namespace qv::ui {
class Image;
class Label;
}  // namespace qv::ui

namespace quorvale {

class BayLines;

class PlayeScore_Handler : public qv::scene::Component {
 public:
  static constexpr float kSettleStart = 4.0f;  // settle timer when created and after leaving
  static constexpr float kSettleDone = 3.0f;   // the bay counts from here down
  static constexpr float kFillDrain = -0.2f;   // fill bar change per second in the bay
  static constexpr float kHitDrain = 0.2f;     // hit bar loss per hurdle hit
  static constexpr std::int32_t kFailingHit = 4;

 private:
  float trigger_Time = kSettleStart;

 public:
  qv::scene::Ref<qv::ui::Image> ref_fill_image;
  qv::scene::Ref<qv::ui::Image> ref_hit_image;
  qv::scene::Ref<qv::ui::Label> ref_Time;
  qv::scene::Ref<qv::ui::Label> ref_Reward_hit;
  qv::scene::Ref<qv::ui::Label> ref_Bonous;
  qv::scene::Ref<qv::ui::Label> ref_Total;
  bool callonce = false;  // the reward has been paid in this level

 private:
  std::int32_t Totalreward = 0;  // the balance written when the reward was paid
  std::int32_t balanceBeforeReward_ = 0;

 public:
  static inline std::int32_t count = 0;  // hurdle hits of the current level
  bool player_in_triggerstay = false;    // inside the bay and counting; nothing reads it

  PlayeScore_Handler() = default;

  [[nodiscard]] float settleTimer() const { return trigger_Time; }
  [[nodiscard]] std::int32_t paidBalance() const { return Totalreward; }
  [[nodiscard]] std::int32_t balanceBeforeReward() const { return balanceBeforeReward_; }

  static void registerType(qv::scene::TypeRegistry& registry);
  // Test-only (see core/process_statics.h).
  static void resetForTests() { count = 0; }

  void onCreated() override;
  void onFirstFrame() override;
  void onTriggerStay(const qv::scene::Contact& contact) override;
  void onTriggerExit(const qv::scene::Contact& contact) override;
  void onCollisionEnter(const qv::scene::Contact& contact) override;

 private:
  // Whether the car's tyres are all inside the bay's lines and it points along the bay; lights
  // the lines when it does.
  bool standsInBay(const qv::scene::Contact& contact);
  void leaveBay();
  void completeLevel(std::int32_t level);
  void payReward(std::int32_t level);
  void takeHit();
  void sendCompleted();
  void sendFailed();

  bool inBay_ = false;  // standing in the bay at the last stay
  qv::scene::Ref<BayLines> litLines_;
  SetupWarnings warnings_;
};

}  // namespace quorvale
