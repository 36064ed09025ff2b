#pragma once
// UIController: the status HUD, an alternative gameplay HUD for scenes that carry it. It shows
// a health bar that damage drains and health kits refill, the number of kits ("Madikit"), and
// its own pause, level-complete and level-failed panels. Nothing else in the game calls it: it
// acts through its buttons, scene events bound to its operations, the device back key and the
// steps it schedules on itself.
//
// Its status starts None; the first GameCompleted() or GameFailed() sets it to Complete and
// the other is ignored from then on. Completion shows the complete panel 7 s later (and a
// voice-over slot at 2 s, silent), failure the failed panel 0.24 s later, both in game time.
// Pausing (the "Pause" button, or the back key held, one click per frame) works only while the
// status is None; in a scene with the gameplay HUD the back key is left to that HUD.
//
// Its "Home", "Restart" and "Next" act wherever a scene binds them to its own panels' buttons.
// The harbour mission's status HUD binds none: it shares the gameplay HUD's pause and complete
// panels, whose buttons belong to that HUD's level flow (bound to both, one tap would start two
// scene loads, and "Next" would also raise the selected level).
//
// While a replay plays (replay_mode.h) neither outcome is taken and no kit is used.
//
// Health bar colours: green from full down to 0.7, yellow between 0.4 and 0.7 (both excluded),
// red below 0.4; exactly 0.4 keeps the colour it had.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/gameplay_access.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"
#include "ui/base_ui.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene
namespace qv::ui {
class Image;
class Label;
}  // namespace qv::ui

namespace quorvale {

class UIController : public BaseUI {
 public:
  enum class GameStatus : std::int32_t { None = 0, Running = 1, Complete = 2 };

  static constexpr qv::Color kHealthy{0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr qv::Color kHurt{1.0f, 0.92f, 0.016f, 1.0f};
  static constexpr qv::Color kCritical{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr float kVoiceOverDelay = 2.0f;
  static constexpr float kCompletePanelDelay = 7.0f;
  static constexpr float kFailedPanelDelay = 0.24f;

  qv::scene::Ref<qv::ui::Label> Remaining_Time;  // no operation uses it
  qv::scene::Ref<qv::scene::Node> ref_skip;
  qv::scene::Ref<qv::scene::Node> ref_LoadingScreen;
  std::vector<qv::scene::Ref<qv::scene::Node>> ref_gameStatusPanel;  // pause, complete, failed
  qv::scene::Ref<qv::ui::Image> ref_HealthBar;
  qv::scene::Ref<qv::ui::Label> ref_availble_HealthTEXT;
  std::vector<qv::scene::Ref<qv::scene::Node>> ref_basicUI;
  qv::scene::Ref<qv::scene::Node> ref_damgaeFader;  // no operation uses it

 private:
  [[maybe_unused]] bool can_Click = true;  // nothing reads it
  bool can_call_Status = true;             // cleared on failure; nothing reads it

 public:
  GameStatus ref_gameStatus = GameStatus::None;

  void damage_HealthBAR(float damge);
  void reset_HealthBAR();
  void consume_Health();
  void update_Health();
  void GameCompleted();
  void GameFailed();
  void GameComplete();
  void GameFail();
  void GameCompleteVoiceOver();
  void play_whistle();
  void ResetTime();
  void restrat();
  void set_UIStatus(bool UI_Status);

  [[nodiscard]] bool canCallStatus() const { return can_call_Status; }

  static void registerType(qv::scene::TypeRegistry& registry);

  void onCreated() override;
  void onFirstFrame() override;
  void onFrame() override;

 protected:
  void buttonAction(const std::string& name) override;

 private:
  void pause();
  void colourHealthBar(const qv::Color& colour);
  void mendPlayerCar();
  void showPanel(std::size_t index, bool shown);
  void reloadByName();

  SetupWarnings warnings_;
};

}  // namespace quorvale

namespace qv::scene {
template <>
struct EnumNames<quorvale::UIController::GameStatus> {
  using S = quorvale::UIController::GameStatus;
  static constexpr std::array values{std::pair{"None", S::None}, std::pair{"Running", S::Running},
                                     std::pair{"Complete", S::Complete}};
};
}  // namespace qv::scene
