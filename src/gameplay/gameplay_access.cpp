#include "gameplay/gameplay_access.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <utility>

#include "core/game_controller.h"
#include "platform/ads/ad_mediation.h"
#include "platform/audio/audio_device.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/world.h"

namespace quorvale {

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
    return;
  }
  ads->showRewardedVideo(std::move(onComplete));
}

void logRewardGiven(bool completed) {
  if (completed) qv::log::info("Reward Given");
}

void SetupWarnings::warn(const qv::scene::Component& owner, const std::string& what) {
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
  return requireNode(array[index], fmt::format("{}[{}]", field, index), owner, warnings);
}

void setShownIfAlive(const qv::scene::Ref<qv::scene::Node>& ref, bool shown) {
  if (auto* node = ref.getIfAlive()) node->setShown(shown);
}

std::string numberText(float value) {
  return fmt::format("{}", value);
}

std::int32_t roundToWhole(float value) {
  if (std::isnan(value)) return 0;
  const float rounded = std::nearbyint(value);
  if (rounded >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (rounded < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

}  // namespace quorvale
