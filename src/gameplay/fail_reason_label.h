#pragma once
// FailReasonLabel: on the level-failed panel, says why the level failed, each time the panel
// shows: the countdown ran out, the fourth hurdle hit, or the vehicle was wrecked. A failure
// of no known cause leaves the label empty.
//   {"type": "FailReasonLabel", "hud": "/HUD"}   (on a node with a Label)

#include <string>

#include "gameplay/gameplay_access.h"
#include "gameplay/gameplay_canvas_panel.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class FailReasonLabel : public qv::scene::Component {
 public:
  qv::scene::Ref<GamePlayCanvasPanel> hud;
  std::string timeUpText = "TIME IS UP";
  std::string hurdleHitsText = "FOUR HURDLE HITS";
  std::string wreckedText = "VEHICLE WRECKED";

  [[nodiscard]] const std::string& textFor(GamePlayCanvasPanel::FailCause cause) const;

  static void registerType(qv::scene::TypeRegistry& registry);
  void onEnabled() override;

 private:
  SetupWarnings warnings_;
};

}  // namespace quorvale
