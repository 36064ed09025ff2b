#pragma once
// CountdownLabel: the seconds left of the level, on the label of its node, counted up to the
// next whole second (a level with 0.3 s left shows 1, not 0), and in the warning colour from
// `warnBelow` seconds on. The HUD's own time label shows the seconds the level allows.
//   {"type": "CountdownLabel", "hud": "/HUD", "warnBelow": 5, "warnColor": "#ff5a4a"}

#include "gameplay/gameplay_access.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class GamePlayCanvasPanel;

class CountdownLabel : public qv::scene::Component {
 public:
  qv::scene::Ref<GamePlayCanvasPanel> hud;
  float warnBelow = 5.0f;
  qv::Color color = qv::Color::white();
  qv::Color warnColor{1.0f, 0.353f, 0.29f, 1.0f};

  // The text for `secondsLeft`: whole seconds, rounded up; never below 0.
  [[nodiscard]] static int shownSeconds(float secondsLeft);

  static void registerType(qv::scene::TypeRegistry& registry);
  void onFrame() override;

 private:
  SetupWarnings warnings_;
};

}  // namespace quorvale
