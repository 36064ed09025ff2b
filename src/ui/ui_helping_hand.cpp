/*
 * Drives a fill image and its label frame by frame, and hides them when the fill is complete.
 * onFirstFrame registers the component and disables it if a reference is missing; after that
 * onFrame adds to the fill, and showing or resetting acts on the node that indicator() picks. The
 * fill image itself holds the progress, so no second copy has to be kept in step.
 */
#include "ui/ui_helping_hand.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "core/game_controller.h"
#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace quorvale {

std::int32_t roundHalfToEven(float value) {
  if (!std::isfinite(value)) return 0;
  // About half the int32 range, so neither the cast nor ++whole below can overflow.
  constexpr float kLimit = static_cast<float>(std::numeric_limits<std::int32_t>::max() / 2);
  const float clamped = std::fmax(-kLimit, std::fmin(kLimit, value));
  const float below = std::floor(clamped);
  const float rest = clamped - below;
  auto whole = static_cast<std::int32_t>(below);
  // Floor makes rest non-negative for negative values too: -2.5 gives whole -3 and rest 0.5, and
  // -3 is odd, so the result is -2. The test is != 0 because -3 % 2 is -1.
  if (rest > 0.5f || (rest == 0.5f && whole % 2 != 0)) ++whole;
  return whole;
}

std::string defusingText(float fill) {
  return fmt::format("Bomb Defusing : {} %", roundHalfToEven(fill * 100.0f));
}

void UI_helpingHand::onFirstFrame() {
  // Done before the check, so the controller refers to this component even when it is disabled
  // below.
  Game_Controller::Instance().ref_UIHelpingHand = this;
  if (!helping_Loader.alive() || !ref_healing.alive()) {
    qv::log::errorf("{}: helping_Loader is {} and ref_healing is {}; the indicator stays still",
                    describe(), helping_Loader.describe(), ref_healing.describe());
    setEnabled(false);
  }
}

qv::scene::Node* UI_helpingHand::indicator() const {
  auto* loader = helping_Loader.getIfAlive();
  if (loader == nullptr) return nullptr;
  qv::scene::Node& own = loader->node();
  return own.parent() != nullptr ? own.parent() : &own;
}

void UI_helpingHand::onFrame() {
  auto* loader = helping_Loader.getIfAlive();
  auto* node = indicator();
  if (loader == nullptr || node == nullptr) return;
  if (node->shownInHierarchy()) {
    loader->setFillAmount(loader->fillAmount() + loading_value);
    if (auto* label = ref_healing.getIfAlive()) label->setText(defusingText(loader->fillAmount()));
  }
  // Tested after the label is written, so the last text shows the full fill. From 0 with
  // loading_value 0.25, the fourth frame reaches 1, writes 100 % and resets.
  if (!isFinished && loader->fillAmount() >= 1.0f) reset_helpingLoader();
}

void UI_helpingHand::show_helpingLoader() {
  if (auto* node = indicator()) node->setShown(true);
}

void UI_helpingHand::reset_helpingLoader() {
  isFinished = false;
  if (auto* node = indicator()) node->setShown(false);
  if (auto* loader = helping_Loader.getIfAlive()) loader->setFillAmount(0.0f);
}

void UI_helpingHand::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<UI_helpingHand>("UI_helpingHand")
      .field("loading_value", &UI_helpingHand::loading_value)
      .field("helpingHand", &UI_helpingHand::helpingHand)
      .field("helping_Loader", &UI_helpingHand::helping_Loader)
      .field("ref_healing", &UI_helpingHand::ref_healing)
      .operation("show_helpingLoader", &UI_helpingHand::show_helpingLoader)
      .operation("reset_helpingLoader", &UI_helpingHand::reset_helpingLoader);
}

}  // namespace quorvale
