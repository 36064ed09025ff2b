#pragma once
// ChartCall: two operations left for scene wiring. Call() reads the "removeAds" flag and does
// nothing with it: the game never switches ads off. CallRequest() does nothing.

#include "platform/scene/component.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class ChartCall : public qv::scene::Component {
 public:
  void Call();
  void CallRequest() {}

  static void registerType(qv::scene::TypeRegistry& registry);
};

}  // namespace quorvale
