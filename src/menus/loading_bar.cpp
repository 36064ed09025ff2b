/*
 * Advances a fill image a little each frame, in proportion to the frame's time.
 */
#include "menus/loading_bar.h"

#include "platform/log/log.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace quorvale {

void loading_bar::onFrame() {
  qv::ui::Image* bar = ref_fill_image.getIfAlive();
  if (bar == nullptr) {
    qv::log::errorf("{}: ref_fill_image is {}; it stops", describe(), ref_fill_image.describe());
    // Disabling itself keeps the error from being logged again on every frame.
    setEnabled(false);
    return;
  }
  // A frame of 0.05 s adds 0.4 * 0.05 = 0.02.
  bar->setFillAmount(bar->fillAmount() + kFillPerSecond * world().time().deltaTime());
}

void loading_bar::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<loading_bar>("loading_bar").field("ref_fill_image", &loading_bar::ref_fill_image);
}

}  // namespace quorvale
