/*
 * Keeps one play clock, now_, and judges banner and full-screen requests against it, recording and
 * logging each outcome. advance() is where delayed work comes out: it moves the clock and the
 * backend, collects ads that have ended, releases a deferred banner and runs the reward callbacks.
 * The callback of a video that is shown waits in waitingForVideo_ and moves to due_ when the video
 * ends, while that of a refused one enters due_ directly.
 */
#include "platform/ads/ad_mediation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace qv::ads {
namespace {

const char* consentText(std::optional<bool> decision) {
  if (!decision) return "no consent recorded";
  return *decision ? "consent given" : "consent refused";
}

}  // namespace

// A null backend is replaced by OffAds, so the other methods can use backend_ without a check.
AdMediation::AdMediation(std::unique_ptr<AdBackend> backend, AdSettings settings,
                         prefs::PrefStore* store)
    : backend_(backend ? std::move(backend) : std::make_unique<OffAds>()),
      settings_(std::move(settings)),
      consent_(store) {}

void AdMediation::recordConsent(bool accept) {
  consent_.record(accept);
  log::infof("ads: consent {}", accept ? "given" : "refused");
}

void AdMediation::initialise() {
  if (initialised_) return;
  backend_->initialise();
  initialised_ = true;
  log::infof("ads: initialised with the {} backend ({})", backend_->name(),
             consentText(consent_.decision()));
}

std::optional<AdOutcome> AdMediation::anyAdRefusal() const {
  if (!initialised_) return AdOutcome::notInitialised;
  if (now_ < settings_.launchGraceSeconds) return AdOutcome::launchGrace;
  return std::nullopt;
}

// The first rule that fails names the outcome, so the order decides what is recorded when several
// apply. With an interval of 120 s and an ad that ended at 200 s, a request at 319 s is capped and
// one at 320 s passes that rule.
std::optional<AdOutcome> AdMediation::fullScreenRefusal(FullScreenKind kind) const {
  if (auto refusal = anyAdRefusal()) return refusal;
  if (backend_->fullScreenShowing()) return AdOutcome::busy;
  if (now_ < heldUntil_ || (playIsLive_ && playIsLive_())) return AdOutcome::livePlay;
  if (lastFullScreenEnd_ && now_ - *lastFullScreenEnd_ < settings_.fullScreenIntervalSeconds) {
    return AdOutcome::capped;
  }
  if (!backend_->ready(kind)) return AdOutcome::notReady;
  return std::nullopt;
}

// The returned reference points into requests_ and may dangle after the next push_back;
// showBanner() uses it at once to fill in the banner fields. Consent that was never recorded
// counts as not personalised.
AdRequest& AdMediation::record(AdKind kind, AdOutcome outcome) {
  AdRequest r;
  r.kind = kind;
  r.outcome = outcome;
  r.atSeconds = now_;
  r.personalised = consent_.decision().value_or(false);
  requests_.push_back(r);
  log::infof("ads: {} {}", kindName(kind), outcomeName(outcome));
  return requests_.back();
}

void AdMediation::showBanner(BannerPosition position, BannerType type) {
  deferredBanner_.reset();
  AdOutcome outcome = AdOutcome::shown;
  if (anyAdRefusal()) {
    outcome = AdOutcome::deferred;
    deferredBanner_ = {position, type};
  } else if (!backend_->bannerReady()) {
    outcome = AdOutcome::notReady;
  } else {
    backend_->showBanner(position, type);
  }
  AdRequest& r = record(AdKind::banner, outcome);
  r.position = position;
  r.type = type;
}

void AdMediation::hideBanner() {
  record(AdKind::hideBanner, AdOutcome::hidden);
  deferredBanner_.reset();
  backend_->hideBanner();
}

void AdMediation::showInterstitial() {
  const auto refusal = fullScreenRefusal(FullScreenKind::interstitial);
  record(AdKind::interstitial, refusal.value_or(AdOutcome::shown));
  if (!refusal) backend_->showFullScreen(FullScreenKind::interstitial);
}

void AdMediation::showRewardedVideo(RewardCallback onComplete) {
  const auto refusal = fullScreenRefusal(FullScreenKind::rewardedVideo);
  record(AdKind::rewardedVideo, refusal.value_or(AdOutcome::shown));
  if (refusal) {
    // The refusal is queued, not reported here, so the callback does not run inside the caller's
    // own request.
    due_.emplace_back(std::move(onComplete), false);
    return;
  }
  waitingForVideo_.push_back(std::move(onComplete));
  backend_->showFullScreen(FullScreenKind::rewardedVideo);
}

void AdMediation::setPlayCheck(std::function<bool()> playIsLive) {
  playIsLive_ = std::move(playIsLive);
}

void AdMediation::holdFullScreenFor(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0) return;
  // At 10 s a hold of 5 s runs to 15 s; a further hold of 2 s would end at 12 s, so 15 s stays.
  heldUntil_ = std::max(heldUntil_, now_ + seconds);
}

void AdMediation::advance(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
  now_ += seconds;
  // The backend moves before collectFinished() so that an ad ending in this step is also reported
  // in it.
  backend_->advance(seconds);
  collectFinished();
  if (deferredBanner_ && !anyAdRefusal()) {
    const auto [position, type] = *deferredBanner_;
    deferredBanner_.reset();
    if (backend_->bannerReady()) {
      backend_->showBanner(position, type);
      log::info("ads: deferred banner shown");
    }
  }
  runCallbacks();
}

void AdMediation::collectFinished() {
  for (const FullScreenResult& result : backend_->takeFinished()) {
    // Both kinds of full-screen ad restart the interval, stamped with the clock after the whole
    // step.
    lastFullScreenEnd_ = now_;
    if (result.kind != FullScreenKind::rewardedVideo) continue;
    for (auto& callback : waitingForVideo_)
      due_.emplace_back(std::move(callback), result.completed);
    waitingForVideo_.clear();
  }
}

void AdMediation::runCallbacks() {
  // A callback may ask for another ad; that one's report waits for the next advance().
  auto due = std::exchange(due_, {});
  for (auto& [callback, completed] : due) {
    if (!callback) continue;
    try {
      callback(completed);
    } catch (const std::exception& e) {
      log::errorf("ads: a rewarded video callback failed: {}", e.what());
    } catch (...) {
      log::error("ads: a rewarded video callback failed");
    }
  }
}

// The hook keeps a reference to ads, so ads must outlive it or the hook must be removed first.
int pumpEachFrame(scene::World& world, AdMediation& ads, std::function<void(bool)> onCovered) {
  return world.addFrameEndHook([&world, &ads, onCovered = std::move(onCovered)] {
    // Advancing first means that an ad started by a reward callback already holds the game's time
    // at the end of this frame.
    ads.advance(world.time().unscaledDeltaTime());
    // The ad covers the game: its time stands still until the ad has gone.
    const bool covered = ads.fullScreenShowing();
    world.time().setHeld(covered);
    if (onCovered) onCovered(covered);
  });
}

}  // namespace qv::ads
