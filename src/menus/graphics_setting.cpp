/*
 * Steps a stored graphics choice round a cycle of four and shows its name. The preference store
 * holds the only copy this code uses: a press derives the next number from it, writes that back,
 * passes the choice to the renderer and refreshes the caption from the store.
 */
#include "menus/graphics_setting.h"

#include <algorithm>
#include <cctype>

#include "core/saved_state_keys.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_system.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace quorvale {
namespace {

using qv::render::GraphicsChoice;

GraphicsChoice storedChoice(const qv::scene::World& world) {
  const auto* prefs = world.service<qv::prefs::PrefStore>();
  return qv::render::graphicsChoiceFromStored(prefs != nullptr ? prefs->getInt(keys::kGraphics, 0)
                                                               : 0);
}

}  // namespace

void Graphics_Setting::onEnabled() {
  showChoice();
}

void Graphics_Setting::buttonAction(const std::string& name) {
  if (name != "Graphics") return;
  // Stored 1 gives 2, and stored 3 gives 4 % 4 = 0. The 4 is the number of choices, so adding one
  // means changing it here too.
  const int next = (static_cast<int>(storedChoice(world())) + 1) % 4;
  if (auto* prefs = world().service<qv::prefs::PrefStore>()) prefs->setInt(keys::kGraphics, next);
  // Converted by the same function that storedChoice() uses, so the renderer and the caption
  // interpret the number alike.
  const GraphicsChoice choice = qv::render::graphicsChoiceFromStored(next);
  if (auto* render = world().service<qv::render::RenderSystem>()) render->setGraphicsChoice(choice);
  qv::log::infof("Graphics set to {}", qv::render::graphicsChoiceName(choice));
  showChoice();
}

void Graphics_Setting::showChoice() {
  qv::ui::Label* caption = ref_Caption.getIfAlive();
  if (caption == nullptr) {
    qv::log::errorf("{}: no caption to show the graphics choice", describe());
    return;
  }
  std::string text(qv::render::graphicsChoiceName(storedChoice(world())));
  // toupper is undefined for negative values other than EOF, hence the unsigned char parameter.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  caption->setText(text);
}

void Graphics_Setting::registerType(qv::scene::TypeRegistry& registry) {
  using T = Graphics_Setting;
  registry.add<T>("Graphics_Setting")
      .field("ref_Caption", &T::ref_Caption)
      .operation("ButtonClicked", &BaseUI::ButtonClicked);
}

}  // namespace quorvale
