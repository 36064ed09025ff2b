#pragma once
// What the gameplay components reach outside their own nodes, in one place: the game
// controller (which may have been destroyed with a scene that brought its own), the preference
// store, the global audio pause, the ad package, and scene references that may be missing.
//
// Missing references are set-up errors: they are logged once per component and reference, and
// the step that needed them goes on without them. The game never crashes on a bad scene.

#include <cstddef>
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

// The general number-to-text conversion of the game's labels: whole numbers without decimals
// (25, not 25.0), others in their shortest exact form (0.01).
std::string numberText(float value);

// A float rounded to a whole number, halves to the even neighbour, as the pause panel shows
// the seconds left. Saturates at the ends of the int range.
std::int32_t roundToWhole(float value);

}  // namespace quorvale
