#pragma once
// ActionHandler: the event hub through which a screen asks for something without holding a
// reference to the component that does it. Two process-wide events:
//   ref_UIScreens  a screen change with the target screen index (the screen stack listens);
//   ref_UpdateUI   a parameterless UI refresh (the top bar listens).
// The events are static, so they work whether or not a hub component is in the current scene
// and they survive scene loads. Subscribers unsubscribe when they are disabled.
//
// The hub component itself only keeps the first one created, like the settings accessor: a
// later ActionHandler destroys its own node when it is created.

#include <cstdint>

#include "core/listener_list.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class ActionHandler : public qv::scene::Component {
 private:
  static inline qv::scene::Ref<ActionHandler> instance;

 public:
  static inline ListenerList<std::int32_t> ref_UIScreens;
  static inline ListenerList<> ref_UpdateUI;

  // Calls every screen-change listener with `screenIndex`; with none, nothing happens.
  static void setUIScreen(std::int32_t screenIndex) { ref_UIScreens.raise(screenIndex); }
  // Calls every refresh listener; with none, nothing happens.
  static void Update_UI() { ref_UpdateUI.raise(); }

  void onCreated() override;

  static void registerType(qv::scene::TypeRegistry& registry);
  // Test-only (see process_statics.h): forgets the kept hub and every listener.
  static void resetForTests();
};

}  // namespace quorvale
