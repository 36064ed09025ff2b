#pragma once
// A component that writes every lifecycle step it receives into a shared journal, so tests can
// compare the order of steps with the expected table.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace qv::scene::testing {

using Journal = std::vector<std::string>;

class JournalComponent : public Component {
 public:
  static inline Journal* journal = nullptr;
  std::string label = "?";
  std::function<void(JournalComponent&)> onCreatedHook;
  std::function<void(JournalComponent&)> onFrameHook;

  void onCreated() override {
    note("created");
    if (onCreatedHook) onCreatedHook(*this);
  }
  void onEnabled() override { note("enabled"); }
  void onFirstFrame() override { note("first"); }
  void onFrame() override {
    note("frame");
    if (onFrameHook) onFrameHook(*this);
  }
  void onDisabled() override { note("disabled"); }
  void onDestroyed() override { note("destroyed"); }

 private:
  void note(const char* step) {
    if (journal) journal->push_back(label + ":" + step);
  }
};

}  // namespace qv::scene::testing
