#pragma once
// The values that pass between the game and the ad package, and the record of each request.

#include <cstdint>
#include <string_view>

namespace qv::ads {

// The package's banner values: the game asks for bottom (1) and smart (1).
enum class BannerPosition : std::int32_t { top = 0, bottom = 1 };
enum class BannerType : std::int32_t { plain = 0, smart = 1 };

enum class AdKind { banner, hideBanner, interstitial, rewardedVideo };

// What became of a request, decided the moment it was made.
enum class AdOutcome {
  shown,           // the ad is on screen (a banner stays until hidden)
  deferred,        // a banner that will appear once ads may be shown
  hidden,          // hideBanner: the banner is gone
  notInitialised,  // before initialise()
  launchGrace,     // within the first minutes after launch
  capped,          // too soon after the last full-screen ad
  busy,            // another full-screen ad is on screen
  notReady,        // the backend has no ad of that kind
  livePlay,        // the game is in live play (a level running or about to start)
};

struct AdRequest {
  AdKind kind = AdKind::interstitial;
  AdOutcome outcome = AdOutcome::notReady;
  double atSeconds = 0.0;                            // play time of the request
  bool personalised = false;                         // consent was given when it was made
  BannerPosition position = BannerPosition::bottom;  // banner requests only
  BannerType type = BannerType::smart;               // banner requests only
};

std::string_view kindName(AdKind kind);
std::string_view outcomeName(AdOutcome outcome);

// The full-screen ads, which the frequency rules cover.
enum class FullScreenKind { interstitial, rewardedVideo };

struct FullScreenResult {
  FullScreenKind kind = FullScreenKind::interstitial;
  bool completed = false;  // a rewarded video watched to its end
};

}  // namespace qv::ads
