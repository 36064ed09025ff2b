#pragma once
// EventManager: a second hub of the same make as ActionHandler, with one process-wide status
// event. Nothing in the game subscribes to it or raises it yet; it is kept for scenes and
// tools that want a status channel.

#include <cstdint>

#include "core/listener_list.h"
#include "platform/scene/component.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class EventManager : public qv::scene::Component {
 public:
  static inline ListenerList<std::int32_t> updateUI;

  // Calls every status listener with `s`; with none, nothing happens.
  static void UIStatus(std::int32_t s) { updateUI.raise(s); }

  static void registerType(qv::scene::TypeRegistry& registry);
  // Test-only (see process_statics.h).
  static void resetForTests() { updateUI.clearForTests(); }
};

}  // namespace quorvale
