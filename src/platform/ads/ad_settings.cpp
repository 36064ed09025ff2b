/*
 * Starts from the default settings and overwrites those whose keys are in the store, so a null
 * store gives the defaults unchanged.
 */
#include "platform/ads/ad_settings.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"

namespace qv::ads {
namespace {

void readSeconds(const prefs::PrefStore& store, const char* key, double& out) {
  if (!store.has(key)) return;
  const auto value = store.value(key);
  // The start value of -1 makes a stored value that is neither float nor int fail the range check
  // below. An int is accepted too: 90 is read as 90.0 seconds.
  float seconds = -1.0f;
  if (const auto* f = std::get_if<float>(&*value)) seconds = *f;
  if (const auto* i = std::get_if<std::int32_t>(&*value)) seconds = static_cast<float>(*i);
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    log::warningf("ads: ignoring {}: expected a number of seconds of 0 or more", key);
    return;
  }
  out = seconds;
}

}  // namespace

AdSettings AdSettings::fromPrefs(const prefs::PrefStore* store) {
  AdSettings s;
  if (store == nullptr) return s;
  readSeconds(*store, kLaunchGraceKey, s.launchGraceSeconds);
  readSeconds(*store, kIntervalKey, s.fullScreenIntervalSeconds);
  if (store->has(kBackendKey)) s.backend = store->getString(kBackendKey, s.backend);
  return s;
}

}  // namespace qv::ads
