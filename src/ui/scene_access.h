#pragma once
// What game components reach outside their own nodes, in one place for every layer above the
// UI: the game controller (which may have been destroyed with a scene that brought its own),
// the preference store, the global audio pause, the ad package, and scene references that may
// be missing.
//
// A missing reference is a set-up error in the scene file, never a crash. Two ways to report
// it: the `require...` helpers log each distinct problem of a component once (for steps that
// run every frame), `setShown` / `setText` / `checkIndex` log every time they are asked (for
// taps and screen changes, where each refused request is worth a line).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"

namespace qv::prefs {
class PrefStore;
}
namespace qv::ui {
class Label;
}

namespace quorvale {

class Game_Controller;

// The game controller, made on first use; null when it has been destroyed (its scene brought
// its own and went).
Game_Controller* liveGameController();

// The preference store of the component's world; throws naming the component when the world
// has none (a tool that only loads scenes).
qv::prefs::PrefStore& prefsOf(const qv::scene::Component& component);

// The platform's flag that silences every audio source at once. Without an audio device
// (tools, some tests) there is nothing to pause.
void setGlobalAudioPause(const qv::scene::Component& component, bool paused);

// Ad requests; without an ad package they are dropped with a warning. The rewarded video's
// callback may come after the scene has gone, so it must not touch the component.
void requestInterstitial(const qv::scene::Component& component);
void requestRewardedVideo(const qv::scene::Component& component,
                          std::function<void(bool completed)> onComplete);

// "Reward Given" when a rewarded video was watched to its end; nothing else is paid.
void logRewardGiven(bool completed);

// Logs each distinct set-up problem of one component once.
class SetupWarnings {
 public:
  void warn(const qv::scene::Component& owner, const std::string& what);
  [[nodiscard]] std::size_t count() const { return seen_.size(); }

 private:
  std::set<std::string> seen_;
};

// The live node behind `ref`, or null after logging (once) that `field` is missing.
qv::scene::Node* requireNode(const qv::scene::Ref<qv::scene::Node>& ref, std::string_view field,
                             const qv::scene::Component& owner, SetupWarnings& warnings);

// The live component behind `ref`, or null after logging (once) that `field` is missing.
template <class T>
T* requireComponent(const qv::scene::Ref<T>& ref, std::string_view field,
                    const qv::scene::Component& owner, SetupWarnings& warnings) {
  if (T* t = ref.getIfAlive()) return t;
  warnings.warn(owner, std::string(field) + " is " + ref.describe());
  return nullptr;
}

// Element `index` of a node array, or null after logging (once) what is missing.
qv::scene::Node* requireElement(const std::vector<qv::scene::Ref<qv::scene::Node>>& array,
                                std::size_t index, std::string_view field,
                                const qv::scene::Component& owner, SetupWarnings& warnings);

// Shows or hides a node that may be missing (missing: nothing happens).
void setShownIfAlive(const qv::scene::Ref<qv::scene::Node>& ref, bool shown);

// Shows or hides `node`, or logs naming the owner and `what` when it is missing.
void setShown(const qv::scene::Component& owner, const qv::scene::Ref<qv::scene::Node>& node,
              bool shown, std::string_view what);
// Writes `text` into `label`, or logs naming the owner and `what` when it is missing.
void setText(const qv::scene::Component& owner, const qv::scene::Ref<qv::ui::Label>& label,
             const std::string& text, std::string_view what);

// Whether `index` picks an entry of an array of `size` entries; logs what was asked when not.
bool checkIndex(const qv::scene::Component& owner, std::int64_t index, std::size_t size,
                std::string_view what);

}  // namespace quorvale
