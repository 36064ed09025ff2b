#pragma once
// The rules of the ad package that a build or a player's file may change.
//
//   launchGraceSeconds         nothing is shown during the first seconds of play after launch
//                              (default 180); tests set 0.
//   fullScreenIntervalSeconds  after a full-screen ad (interstitial or rewarded video) has gone,
//                              the next one waits this long (default 120: at most one per two
//                              minutes of play).
//
// fromPrefs() reads the floats "ads.launchGraceSeconds" and "ads.fullScreenIntervalSeconds"
// and the string "ads.backend" ("off" or "house", default "off") from the preference store; a
// missing key keeps the default, a negative or non-number value is ignored with a warning.

#include <string>

namespace qv::prefs {
class PrefStore;
}

namespace qv::ads {

struct AdSettings {
  static constexpr const char* kLaunchGraceKey = "ads.launchGraceSeconds";
  static constexpr const char* kIntervalKey = "ads.fullScreenIntervalSeconds";
  static constexpr const char* kBackendKey = "ads.backend";

  double launchGraceSeconds = 180.0;
  double fullScreenIntervalSeconds = 120.0;
  std::string backend = "off";

  static AdSettings fromPrefs(const prefs::PrefStore* store);
};

}  // namespace qv::ads
