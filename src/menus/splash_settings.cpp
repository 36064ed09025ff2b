#include "menus/splash_settings.h"

#include "platform/log/log.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace quorvale {

void Splash_settings::onFirstFrame() {
  if (auto* source = ref_source.getIfAlive()) {
    source->PlayOneShot(ref_audio);
  } else {
    qv::log::errorf("{}: ref_source is {}; the splash is silent", describe(),
                    ref_source.describe());
  }
}

void Splash_settings::onFrame() {
  // The splash fills the window with its own picture: the world behind it is not drawn.
  if (auto* render = world().service<qv::render::RenderSystem>()) render->coverWorldThisFrame();
  if (menuAsked_) {
    if (world().scenes().lastFailedScene() == kMenuScene) {
      if (auto* panel = ref_loadFailed.getIfAlive()) panel->setShown(true);
    }
    return;
  }
  qv::ui::Image* bar = ref_inmg.getIfAlive();
  if (bar == nullptr) {
    qv::log::errorf("{}: ref_inmg is {}; the menu loads at once", describe(), ref_inmg.describe());
  }
  if (bar == nullptr || bar->fillAmount() >= 1.0f) {
    world().scenes().loadWithoutStall(kMenuScene);
    menuAsked_ = true;
    return;
  }
  bar->setFillAmount(bar->fillAmount() + kFillStep);
}

void Splash_settings::RetryMenu() {
  if (auto* panel = ref_loadFailed.getIfAlive()) panel->setShown(false);
  // At the end of this frame: the failure stays on record while a background read would run,
  // and the panel would come straight back.
  world().scenes().load(kMenuScene);
}

void Splash_settings::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<Splash_settings>("Splash_settings")
      .field("ref_audio", &Splash_settings::ref_audio)
      .field("ref_inmg", &Splash_settings::ref_inmg)
      .field("ref_source", &Splash_settings::ref_source)
      .field("ref_loadFailed", &Splash_settings::ref_loadFailed)
      .operation("RetryMenu", &Splash_settings::RetryMenu);
}

}  // namespace quorvale
