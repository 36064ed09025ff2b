/*
 * Every frame the label polls the HUD panel's timer_value, turns it into whole seconds and writes
 * text and colour to the Label on its own node. It keeps no time itself, so it stands still
 * whenever the panel's timer does.
 */
#include "gameplay/countdown_label.h"

#include <cmath>
#include <limits>
#include <string>

#include "gameplay/gameplay_canvas_panel.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/label.h"

namespace quorvale {

// 4.2 gives 5 and 4.0 gives 4; the negated test also sends NaN to 0.
int CountdownLabel::shownSeconds(float secondsLeft) {
  if (!(secondsLeft > 0.0f)) return 0;
  const float up = std::ceil(secondsLeft);
  // The int maximum becomes 2147483648 as a float, so >= catches the first value the cast could
  // not hold.
  return up >= static_cast<float>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                   : static_cast<int>(up);
}

void CountdownLabel::onFrame() {
  auto* panel = requireComponent(hud, "hud", *this, warnings_);
  auto* label = node().getComponent<qv::ui::Label>();
  if (label == nullptr) warnings_.warn(*this, "there is no Label on this node to show the time");
  if (panel == nullptr || label == nullptr) return;
  std::string text = std::to_string(shownSeconds(panel->timer_value));
  if (label->text() != text) label->setText(std::move(text));
  // The colour goes by the exact time: with warnBelow 5, 5.2 shows 6 in the normal colour and 5.0
  // shows 5 in the warning colour.
  label->color = panel->timer_value <= warnBelow ? warnColor : color;
}

void CountdownLabel::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<CountdownLabel>("CountdownLabel")
      .field("hud", &CountdownLabel::hud)
      .field("warnBelow", &CountdownLabel::warnBelow)
      .field("color", &CountdownLabel::color)
      .field("warnColor", &CountdownLabel::warnColor);
}

}  // namespace quorvale
