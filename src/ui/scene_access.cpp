/*
 * Gives components guarded access to world services and scene references, so that a missing one
 * ends in a log line, a quiet skip or a null. Services are looked up in the component's world at
 * each call and not cached here. The preference store is the exception that throws, since a
 * returned reference has no null to give. The require helpers write through a SetupWarnings passed
 * in by the caller, and that object remembers what was already reported.
 */
#include "ui/scene_access.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "core/game_controller.h"
#include "platform/ads/ad_mediation.h"
#include "platform/audio/audio_device.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/world.h"
#include "platform/ui/label.h"

namespace quorvale {

// Turns the exception for a destroyed controller into null, so callers test a pointer instead of
// catching.
Game_Controller* liveGameController() {
  try {
    return &Game_Controller::Instance();
  } catch (const qv::scene::DeadReferenceError&) {
    return nullptr;
  }
}

qv::prefs::PrefStore& prefsOf(const qv::scene::Component& component) {
  if (auto* store = component.world().service<qv::prefs::PrefStore>()) return *store;
  throw std::runtime_error(component.describe() + " needs the preference store, and there is none");
}

void setGlobalAudioPause(const qv::scene::Component& component, bool paused) {
  if (auto* audio = component.world().service<qv::audio::AudioDevice>()) {
    audio->setGlobalPause(paused);
  }
}

void requestInterstitial(const qv::scene::Component& component) {
  auto* ads = component.world().service<qv::ads::AdMediation>();
  if (ads == nullptr) {
    qv::log::warningf("{}: there is no ad package to ask for an interstitial",
                      component.describe());
    return;
  }
  ads->showInterstitial();
}

void requestRewardedVideo(const qv::scene::Component& component,
                          std::function<void(bool completed)> onComplete) {
  auto* ads = component.world().service<qv::ads::AdMediation>();
  if (ads == nullptr) {
    qv::log::warningf("{}: there is no ad package to ask for a rewarded video",
                      component.describe());
    // onComplete is dropped uncalled here, so a caller must not rely on it to learn that no video
    // came.
    return;
  }
  ads->showRewardedVideo(std::move(onComplete));
}

void logRewardGiven(bool completed) {
  if (completed) qv::log::info("Reward Given");
}

void SetupWarnings::warn(const qv::scene::Component& owner, const std::string& what) {
  // The text alone is the key, and insert's second is false when it was already there. A reference
  // whose description changes gives new text and is logged again; two components sharing one
  // SetupWarnings would get equal texts logged for the first only.
  if (!seen_.insert(what).second) return;
  qv::log::warningf("{}: {}", owner.describe(), what);
}

qv::scene::Node* requireNode(const qv::scene::Ref<qv::scene::Node>& ref, std::string_view field,
                             const qv::scene::Component& owner, SetupWarnings& warnings) {
  return requireComponent(ref, field, owner, warnings);
}

qv::scene::Node* requireElement(const std::vector<qv::scene::Ref<qv::scene::Node>>& array,
                                std::size_t index, std::string_view field,
                                const qv::scene::Component& owner, SetupWarnings& warnings) {
  if (index >= array.size()) {
    warnings.warn(owner,
                  fmt::format("{} has no element {} (it holds {})", field, index, array.size()));
    return nullptr;
  }
  // Needs the bounds test above, since array[index] does no check of its own. The index becomes
  // part of the name, so elements 1 and 2 of "cars" are reported separately, as "cars[1]" and
  // "cars[2]".
  return requireNode(array[index], fmt::format("{}[{}]", field, index), owner, warnings);
}

void setShownIfAlive(const qv::scene::Ref<qv::scene::Node>& ref, bool shown) {
  if (auto* node = ref.getIfAlive()) node->setShown(shown);
}

void setShown(const qv::scene::Component& owner, const qv::scene::Ref<qv::scene::Node>& node,
              bool shown, std::string_view what) {
  if (auto* n = node.getIfAlive()) {
    n->setShown(shown);
    return;
  }
  qv::log::errorf("{}: cannot {} {}: it is {}", owner.describe(), shown ? "show" : "hide", what,
                  node.describe());
}

void setText(const qv::scene::Component& owner, const qv::scene::Ref<qv::ui::Label>& label,
             const std::string& text, std::string_view what) {
  if (auto* l = label.getIfAlive()) {
    l->setText(text);
    return;
  }
  qv::log::errorf("{}: cannot write \"{}\" into {}: it is {}", owner.describe(), text, what,
                  label.describe());
}

bool checkIndex(const qv::scene::Component& owner, std::int64_t index, std::size_t size,
                std::string_view what) {
  // The sign is tested before the cast, as size_t cannot hold a negative. With size 3, indexes 0
  // to 2 pass, while -1 and 3 go on to the log.
  if (index >= 0 && static_cast<std::size_t>(index) < size) return true;
  // An empty array has its own message because size - 1 would wrap round to a huge number.
  if (size == 0) {
    qv::log::errorf("{}: {} {} asked for, but the scene gave it none", owner.describe(), what,
                    index);
  } else {
    qv::log::errorf("{}: there is no {} {}; the scene gave it 0 to {}", owner.describe(), what,
                    index, size - 1);
  }
  return false;
}

}  // namespace quorvale
