#pragma once
// loading_bar: fills a bar on a loading screen at kFillPerSecond of a full bar per second of game
// time, from whatever fill it has when shown; an empty bar is full after 2.5 seconds and then
// stays full. The scene change does not wait for it.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/image.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class loading_bar : public qv::scene::Component {
 public:
  static constexpr float kFillPerSecond = 0.4f;

  qv::scene::Ref<qv::ui::Image> ref_fill_image;

  void onFrame() override;

  static void registerType(qv::scene::TypeRegistry& registry);
};

}  // namespace quorvale
