#pragma once
// The holder of the game's singleton components: one node, "-SingletonManager", that survives
// every scene load. It is made in the running world the first time something asks for it.

#include <string_view>

#include "platform/scene/node.h"
#include "platform/scene/ref.h"

namespace quorvale {

class SingletonManager {
 public:
  static constexpr std::string_view kHolderName = "-SingletonManager";

  // The holder node. When it was never made, or has been destroyed since, a new empty node is
  // created in qv::scene::World::current() and marked to survive loads. Throws std::logic_error
  // when no world is running.
  static qv::scene::Node& holder();

  // Test-only (see process_statics.h): forgets the holder.
  static void resetForTests() { holder_.reset(); }

 private:
  static inline qv::scene::Ref<qv::scene::Node> holder_;
};

}  // namespace quorvale
