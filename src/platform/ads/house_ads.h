#pragma once
// The game's own ads, always ready once initialised. This is their state machine only: the UI
// draws state() and calls close() when the player taps the close button.
//
//   interstitial card   stays until closed; the close button appears after
//                       interstitialCloseDelay seconds (at most 5).
//   rewarded "video"    runs for rewardedVideoLength seconds with its progress; closing it early
//                       reports false; reaching the end closes it and reports true.
//   banner              shown at its position until hidden.

#include <vector>

#include "platform/ads/ad_backend.h"

namespace qv::ads {

struct HouseAdTimings {
  static constexpr double kLongestCloseDelay = 5.0;
  double interstitialCloseDelay = kLongestCloseDelay;
  double rewardedVideoLength = 15.0;
};

enum class HouseScreen { none, interstitialCard, rewardedVideo };

struct HouseAdState {
  HouseScreen screen = HouseScreen::none;
  double shownSeconds = 0.0;    // how long the full-screen ad has been up
  float progress = 0.0f;        // rewarded video: the part watched, 0 to 1
  bool closeAllowed = false;    // the close button is shown
  double closeInSeconds = 0.0;  // interstitial card: time left until it may be closed
  bool bannerShown = false;
  BannerPosition bannerPosition = BannerPosition::bottom;
  BannerType bannerType = BannerType::smart;
};

class HouseAds final : public AdBackend {
 public:
  // Out-of-range timings are brought into range with a warning: a close delay within 0 to 5 s,
  // a video length above 0.
  explicit HouseAds(HouseAdTimings timings = {});

  [[nodiscard]] const HouseAdState& state() const { return state_; }
  [[nodiscard]] const HouseAdTimings& timings() const { return timings_; }
  // The player's close button. False, and nothing changes, when no full-screen ad is up or the
  // card may not be closed yet.
  bool close();

  [[nodiscard]] std::string_view name() const override { return "house"; }
  void initialise() override { initialised_ = true; }
  [[nodiscard]] bool ready(FullScreenKind kind) const override;
  void showFullScreen(FullScreenKind kind) override;
  [[nodiscard]] bool fullScreenShowing() const override {
    return state_.screen != HouseScreen::none;
  }
  [[nodiscard]] bool bannerReady() const override { return initialised_; }
  void showBanner(BannerPosition position, BannerType type) override;
  void hideBanner() override { state_.bannerShown = false; }
  void advance(double seconds) override;
  std::vector<FullScreenResult> takeFinished() override;

 private:
  void finish(bool completed);
  void updateCloseState();

  HouseAdTimings timings_;
  HouseAdState state_;
  std::vector<FullScreenResult> finished_;
  bool initialised_ = false;
};

}  // namespace qv::ads
