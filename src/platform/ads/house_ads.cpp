/*
 * Runs the ads as a small state machine over state_, which the view reads. showFullScreen() starts
 * a screen from zero, advance() adds time to it, and it ends in finish(), either through close()
 * or when a video reaches its length. finish() queues a result in finished_, and takeFinished()
 * hands that queue over and empties it. The banner fields change independently of the full-screen
 * ones.
 */
#include "platform/ads/house_ads.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log/log.h"

namespace qv::ads {
namespace {

// Play time arrives as a sum of frame times; a card due at 5 s must not wait for one more frame
// because the sum came to 4.9999999.
constexpr double kTimeSlack = 1e-6;

// NaN makes the range comparisons false, so the isfinite tests are what catch it. Each bad value
// falls back to its own default: a close delay of 7 s becomes 5 s, while a valid video length
// beside it stays.
HouseAdTimings checked(HouseAdTimings t) {
  const HouseAdTimings defaults;
  if (!std::isfinite(t.interstitialCloseDelay) || t.interstitialCloseDelay < 0.0 ||
      t.interstitialCloseDelay > HouseAdTimings::kLongestCloseDelay) {
    log::warningf("ads: house card close delay {} is outside 0 to {} s; using {} s",
                  t.interstitialCloseDelay, HouseAdTimings::kLongestCloseDelay,
                  defaults.interstitialCloseDelay);
    t.interstitialCloseDelay = defaults.interstitialCloseDelay;
  }
  if (!std::isfinite(t.rewardedVideoLength) || t.rewardedVideoLength <= 0.0) {
    log::warningf("ads: house video length {} is not above 0; using {} s", t.rewardedVideoLength,
                  defaults.rewardedVideoLength);
    t.rewardedVideoLength = defaults.rewardedVideoLength;
  }
  return t;
}

}  // namespace

HouseAds::HouseAds(HouseAdTimings timings) : timings_(checked(timings)) {}

bool HouseAds::ready(FullScreenKind /*kind*/) const {
  return initialised_;
}

void HouseAds::showFullScreen(FullScreenKind kind) {
  state_.screen = kind == FullScreenKind::interstitial ? HouseScreen::interstitialCard
                                                       : HouseScreen::rewardedVideo;
  state_.shownSeconds = 0.0;
  state_.progress = 0.0f;
  // Replaces the close fields left by the previous screen at once; with a close delay of 0 the
  // card can be closed before any time passes.
  updateCloseState();
}

void HouseAds::showBanner(BannerPosition position, BannerType type) {
  state_.bannerShown = true;
  state_.bannerPosition = position;
  state_.bannerType = type;
}

bool HouseAds::close() {
  if (state_.screen == HouseScreen::none || !state_.closeAllowed) return false;
  finish(false);
  return true;
}

void HouseAds::advance(double seconds) {
  if (state_.screen == HouseScreen::none) return;
  state_.shownSeconds += seconds;
  if (state_.screen == HouseScreen::rewardedVideo) {
    const double watched = std::min(state_.shownSeconds / timings_.rewardedVideoLength, 1.0);
    state_.progress = static_cast<float>(watched);
    if (state_.shownSeconds + kTimeSlack >= timings_.rewardedVideoLength) {
      finish(true);
      return;
    }
  }
  updateCloseState();
}

std::vector<FullScreenResult> HouseAds::takeFinished() {
  return std::exchange(finished_, {});
}

void HouseAds::finish(bool completed) {
  // The kind must be read before screen is reset below. An interstitial reports completed as false
  // whatever is passed in.
  const FullScreenKind kind = state_.screen == HouseScreen::interstitialCard
                                  ? FullScreenKind::interstitial
                                  : FullScreenKind::rewardedVideo;
  finished_.push_back({kind, completed && kind == FullScreenKind::rewardedVideo});
  state_.screen = HouseScreen::none;
  state_.shownSeconds = 0.0;
  state_.progress = 0.0f;
  state_.closeAllowed = false;
  state_.closeInSeconds = 0.0;
}

void HouseAds::updateCloseState() {
  if (state_.screen == HouseScreen::interstitialCard) {
    // After 3.2 s of a 5 s delay, 1.8 s are left and the card stays closed to taps; at 4.9999999 s
    // the remainder is within kTimeSlack and closing is allowed.
    const double left = timings_.interstitialCloseDelay - state_.shownSeconds;
    state_.closeAllowed = left <= kTimeSlack;
    state_.closeInSeconds = state_.closeAllowed ? 0.0 : left;
  } else {
    // A rewarded video may be left at any moment; it then pays nothing.
    state_.closeInSeconds = 0.0;
    state_.closeAllowed = true;
  }
}

}  // namespace qv::ads
