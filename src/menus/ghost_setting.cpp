/*
 * Keeps one on/off choice in the preference store and paints a toggle from it. No copy is held in
 * the object: a press reads the stored value, writes its opposite and then repaints by reading the
 * store again.
 */
#include "menus/ghost_setting.h"

#include "core/saved_state_keys.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"

namespace quorvale {

bool Ghost_Setting::ghostOn() const {
  const auto* prefs = world().service<qv::prefs::PrefStore>();
  // Without a store the ghost counts as off, and so does a value that was never written. Any
  // non-zero number reads as on.
  return prefs != nullptr && prefs->getInt(keys::kGhost, 0) != 0;
}

void Ghost_Setting::onEnabled() {
  showChoice();
}

void Ghost_Setting::buttonAction(const std::string& name) {
  if (name != "Ghost") return;
  const bool on = !ghostOn();
  if (auto* prefs = world().service<qv::prefs::PrefStore>())
    prefs->setInt(keys::kGhost, on ? 1 : 0);
  qv::log::infof("Ghost {}", on ? "on" : "off");
  // Painting comes after the write, because showChoice() reads the stored value and not `on`.
  showChoice();
}

void Ghost_Setting::showChoice() {
  qv::scene::Node* toggle = ref_Toggle.getIfAlive();
  auto* image = toggle != nullptr ? toggle->getComponent<qv::ui::Image>() : nullptr;
  if (image == nullptr) {
    qv::log::errorf("{}: no toggle image to show the ghost setting", describe());
    return;
  }
  image->sprite = ghostOn() ? OnSprite : OffSprite;
}

void Ghost_Setting::registerType(qv::scene::TypeRegistry& registry) {
  using T = Ghost_Setting;
  registry.add<T>("Ghost_Setting")
      .field("ref_Toggle", &T::ref_Toggle)
      .field("OnSprite", &T::OnSprite)
      .field("OffSprite", &T::OffSprite)
      .operation("ButtonClicked", &BaseUI::ButtonClicked);
}

}  // namespace quorvale
