/*
 * When its node is enabled, the component reads the cause held by the HUD panel and writes the
 * matching text once, with no update per frame. The cause therefore has to be settled before the
 * failed panel shows, which GameFailed() does before it schedules that panel.
 */
#include "gameplay/fail_reason_label.h"

#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/label.h"

namespace quorvale {

// Returns a reference, so the empty text is static to outlive the call. The other results refer to
// this component's own strings and last no longer than it does.
const std::string& FailReasonLabel::textFor(GamePlayCanvasPanel::FailCause cause) const {
  static const std::string none;
  switch (cause) {
    case GamePlayCanvasPanel::FailCause::timeUp:
      return timeUpText;
    case GamePlayCanvasPanel::FailCause::hurdleHits:
      return hurdleHitsText;
    case GamePlayCanvasPanel::FailCause::wrecked:
      return wreckedText;
    case GamePlayCanvasPanel::FailCause::unknown:
      break;
  }
  return none;
}

void FailReasonLabel::onEnabled() {
  auto* label = node().getComponent<qv::ui::Label>();
  const auto* panel = requireComponent(hud, "hud", *this, warnings_);
  // Both parts are looked up before the return below, so one run reports a missing HUD and a
  // missing Label together.
  if (label == nullptr) warnings_.warn(*this, "there is no Label on this node for the reason");
  if (label == nullptr || panel == nullptr) return;
  label->setText(textFor(panel->failCause()));
}

void FailReasonLabel::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<FailReasonLabel>("FailReasonLabel")
      .field("hud", &FailReasonLabel::hud)
      .field("timeUpText", &FailReasonLabel::timeUpText)
      .field("hurdleHitsText", &FailReasonLabel::hurdleHitsText)
      .field("wreckedText", &FailReasonLabel::wreckedText);
}

}  // namespace quorvale
