#pragma once
// HideWhileShown: hides another node for as long as its own node is shown, and shows it again
// afterwards. A loading screen hides the top bar with it (nothing drawn over the screen, no taps
// and no back key once a scene load has begun); the garage's stage hides the street's lighting
// so that its own studio lights count while the garage is on show.

#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class HideWhileShown : public qv::scene::Component {
 public:
  qv::scene::Ref<qv::scene::Node> target;

  void onEnabled() override;
  void onDisabled() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  bool hidTarget_ = false;  // only a target this component hid is shown again
};

}  // namespace quorvale
