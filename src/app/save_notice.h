#pragma once
// A small line at the foot of the screen, "Progress cannot be saved", shown while the preference
// store cannot write its file (full disk, read-only folder). It also asks the store to try again
// every few seconds, so progress made meanwhile is saved soon after the disk has room, even if
// the player changes nothing more.

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::prefs {
class PrefStore;
}

namespace qv::app {

inline constexpr const char* kSaveNoticeText = "Progress cannot be saved";

class SaveNotice : public scene::Component {
 public:
  explicit SaveNotice(prefs::PrefStore* store = nullptr) : store_(store) {}

  void onCreated() override;
  void onLateFrame() override;

 private:
  prefs::PrefStore* store_;
  scene::Ref<scene::Node> line_;
  std::int64_t framesSinceRetry_ = 0;
};

// Adds the notice on a node that survives scene loads.
scene::Node& attachSaveNotice(scene::World& world, prefs::PrefStore& store);

}  // namespace qv::app
