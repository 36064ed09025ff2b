#pragma once
// The ad mediation package: the one place the game asks for ads. One instance serves the whole
// process; components reach it as world.service<qv::ads::AdMediation>().
//
// Rules, applied to every request before a backend sees it:
//   - nothing is shown before initialise();
//   - nothing is shown during the launch grace (AdSettings::launchGraceSeconds of play);
//   - one full-screen ad at a time, and the next only fullScreenIntervalSeconds after the last
//     one has gone;
//   - no full-screen ad over live play: while the game's play check says a level is running, or
//     within a hold the game asked for (a level about to start);
//   - a full-screen ad only when the backend has one ready.
// A banner asked for too early is deferred and appears as soon as the rules allow.
//
// The game's flow never waits: every request returns at once, and a rewarded video's callback
// comes later, from advance(), with true only when the video was watched to its end (a
// refused request reports false on the next advance()). advance() is the frame loop's: call
// it once per frame with the frame's real seconds (pumpEachFrame() does that). Main thread only.
// While a full-screen ad is up the game stands still: pumpEachFrame() holds the world's game
// time until the ad has gone, and tells the app each frame so it can hold the sound too.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_consent.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/ad_types.h"

namespace qv::prefs {
class PrefStore;
}
namespace qv::scene {
class World;
}

namespace qv::ads {

class AdMediation {
 public:
  using RewardCallback = std::function<void(bool completed)>;

  // `store` keeps the consent decision and may be null.
  AdMediation(std::unique_ptr<AdBackend> backend, AdSettings settings, prefs::PrefStore* store);

  [[nodiscard]] bool consentRecorded() const { return consent_.recorded(); }
  void recordConsent(bool accept);
  // Starts the backend; later calls do nothing.
  void initialise();
  [[nodiscard]] bool initialised() const { return initialised_; }

  void showBanner(BannerPosition position, BannerType type);
  void hideBanner();
  void showInterstitial();
  void showRewardedVideo(RewardCallback onComplete);

  // Asked before every full-screen ad: true while the player is in live play. One check at a
  // time; a later call replaces it, an empty function removes it.
  void setPlayCheck(std::function<bool()> playIsLive);
  // No full-screen ad for the next `seconds` of play time (a level starting); a shorter hold
  // than the one running changes nothing.
  void holdFullScreenFor(double seconds);
  [[nodiscard]] bool fullScreenShowing() const { return backend_->fullScreenShowing(); }

  // Play time passes: finished ads report, a deferred banner may appear, callbacks run.
  // Negative or non-finite seconds count as 0.
  void advance(double seconds);

  [[nodiscard]] double playSeconds() const { return now_; }
  // Every request so far, in order, with its outcome.
  [[nodiscard]] const std::vector<AdRequest>& requests() const { return requests_; }
  [[nodiscard]] AdBackend& backend() { return *backend_; }
  [[nodiscard]] const AdSettings& settings() const { return settings_; }

 private:
  // Why a full-screen ad of `kind` may not be shown now, or nullopt when it may.
  [[nodiscard]] std::optional<AdOutcome> fullScreenRefusal(FullScreenKind kind) const;
  [[nodiscard]] std::optional<AdOutcome> anyAdRefusal() const;
  AdRequest& record(AdKind kind, AdOutcome outcome);
  void collectFinished();
  void runCallbacks();

  std::unique_ptr<AdBackend> backend_;
  AdSettings settings_;
  AdConsent consent_;
  bool initialised_ = false;
  double now_ = 0.0;
  std::optional<double> lastFullScreenEnd_;
  std::function<bool()> playIsLive_;
  double heldUntil_ = 0.0;
  std::optional<std::pair<BannerPosition, BannerType>> deferredBanner_;
  std::vector<RewardCallback> waitingForVideo_;  // the video on screen, if any
  std::vector<std::pair<RewardCallback, bool>> due_;
  std::vector<AdRequest> requests_;
};

// Calls ads.advance() at the end of every frame of `world` with the frame's unscaled time, so
// ads keep their clock while the game is paused, and holds the world's game time while a
// full-screen ad is up; `onCovered`, if given, hears every frame whether one is up (the app
// holds the sound with it). Returns the hook id for World::removeHook().
int pumpEachFrame(scene::World& world, AdMediation& ads,
                  std::function<void(bool covered)> onCovered = {});

}  // namespace qv::ads
