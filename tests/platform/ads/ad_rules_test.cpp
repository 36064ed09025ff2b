/*
 * Checks when the ad mediation lets an ad through, using the house backend and simulated play
 * time. Each request is recorded with an outcome, and the tests read that record as well as what
 * the backend shows. Time moves only through advance(), which play() calls in frame-sized steps,
 * and reports to the game come from there too. Initialising comes first, as a request made before
 * it is refused.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ad_fixture.h"
#include "platform/log/log.h"

namespace qv::ads {
namespace {

using testing::HouseAdPackage;

TEST(AdRules, NothingIsShownBeforeInitialiseNorDuringTheLaunchGrace) {
  AdSettings settings;
  settings.launchGraceSeconds = 180.0;
  HouseAdPackage p(settings);
  p.ads->showInterstitial();
  EXPECT_EQ(p.lastOutcome(), AdOutcome::notInitialised);
  p.ads->initialise();
  struct Step {
    double playFor;
    AdOutcome interstitial;
  };
  // The steps add up: 0 s and 179.5 s lie inside the 180 s grace, and 180.1 s lies past it.
  // Requests refused on the way do not start the grace again.
  const Step steps[] = {
      {0.0, AdOutcome::launchGrace}, {179.5, AdOutcome::launchGrace}, {0.6, AdOutcome::shown}};
  for (const Step& step : steps) {
    p.play(step.playFor);
    p.ads->showInterstitial();
    EXPECT_EQ(p.lastOutcome(), step.interstitial) << "at " << p.ads->playSeconds() << " s";
  }
  EXPECT_EQ(p.house->state().screen, HouseScreen::interstitialCard);
}

// The interval runs from the close and not from the show. The third request comes about 124 s
// after the ad appeared but only 119 s after it went, and is still refused. Refused requests do
// not push the interval back, and both kinds of full-screen ad share it.
TEST(AdRules, FullScreenAdsWaitTheIntervalAfterTheLastOneWent) {
  HouseAdPackage p;  // interval 120 s
  p.ads->initialise();
  p.ads->showInterstitial();
  ASSERT_EQ(p.lastOutcome(), AdOutcome::shown);
  p.play(5.0);
  ASSERT_TRUE(p.house->close());
  p.play(0.1);  // the mediation hears of the close in the frame loop
  struct Step {
    double playFor;
    bool rewarded;
    AdOutcome outcome;
  };
  const Step steps[] = {
      {1.0, false, AdOutcome::capped},
      {1.0, true, AdOutcome::capped},
      {117.0, false, AdOutcome::capped},  // 119 s after the close
      {1.1, false, AdOutcome::shown},
  };
  for (const Step& step : steps) {
    p.play(step.playFor);
    if (step.rewarded) {
      p.ads->showRewardedVideo([](bool) {});
    } else {
      p.ads->showInterstitial();
    }
    EXPECT_EQ(p.lastOutcome(), step.outcome) << "at " << p.ads->playSeconds() << " s";
  }
}

TEST(AdRules, OnlyOneFullScreenAdAtATime) {
  HouseAdPackage p;
  p.ads->initialise();
  p.ads->showRewardedVideo([](bool) {});
  // Starts empty so that "no report yet" can be told from a report of false.
  std::optional<bool> second;
  p.ads->showRewardedVideo([&](bool completed) { second = completed; });
  EXPECT_EQ(p.lastOutcome(), AdOutcome::busy);
  p.ads->showInterstitial();
  EXPECT_EQ(p.lastOutcome(), AdOutcome::busy);
  EXPECT_FALSE(second.has_value()) << "reports never come from inside the request";
  // One frame is enough for the refused request to report, though the first video is still
  // running.
  p.play(0.02);
  EXPECT_EQ(second, std::optional<bool>(false));
}

TEST(AdRules, TheOffBackendShowsNothingAndRecordsEveryRequest) {
  AdMediation ads(makeAdBackend("off"), HouseAdPackage::noGrace(), nullptr);
  ads.initialise();
  std::vector<bool> reports;
  ads.showBanner(BannerPosition::bottom, BannerType::smart);
  ads.showInterstitial();
  // A video that cannot be shown still reports, once and with false, so a game waiting for the
  // answer is not left hanging.
  ads.showRewardedVideo([&](bool completed) { reports.push_back(completed); });
  ads.hideBanner();
  ads.advance(0.02);
  const auto& r = ads.requests();
  ASSERT_EQ(r.size(), 4u);
  const AdKind kinds[] = {AdKind::banner, AdKind::interstitial, AdKind::rewardedVideo,
                          AdKind::hideBanner};
  // Hiding is recorded as hidden even though no banner was ever up.
  const AdOutcome outcomes[] = {AdOutcome::notReady, AdOutcome::notReady, AdOutcome::notReady,
                                AdOutcome::hidden};
  for (std::size_t i = 0; i < r.size(); ++i) {
    EXPECT_EQ(r[i].kind, kinds[i]) << i;
    EXPECT_EQ(r[i].outcome, outcomes[i]) << i;
  }
  EXPECT_EQ(r[0].position, BannerPosition::bottom);
  EXPECT_EQ(r[0].type, BannerType::smart);
  EXPECT_EQ(reports, std::vector<bool>{false});
}

TEST(AdRules, AnUnknownBackendNameFallsBackToOffWithAnError) {
  log::CaptureSink log;
  EXPECT_EQ(makeAdBackend("adnet")->name(), "off");
  EXPECT_TRUE(log.contains("no ad backend named \"adnet\""));
  EXPECT_EQ(makeAdBackend("house")->name(), "house");
}

TEST(AdRules, ABannerAskedForTooEarlyAppearsOnceAdsMayBeShown) {
  AdSettings settings;
  settings.launchGraceSeconds = 10.0;
  HouseAdPackage p(settings);
  p.ads->initialise();
  p.ads->showBanner(BannerPosition::top, BannerType::plain);
  EXPECT_EQ(p.lastOutcome(), AdOutcome::deferred);
  // The grace is 10 s, so the banner is still away at 9.9 s and up at 10.1 s, without a second
  // request. The deferred request has to keep its position and type until then.
  p.play(9.9);
  EXPECT_FALSE(p.house->state().bannerShown);
  p.play(0.2);
  EXPECT_TRUE(p.house->state().bannerShown);
  EXPECT_EQ(p.house->state().bannerPosition, BannerPosition::top);
  EXPECT_EQ(p.house->state().bannerType, BannerType::plain);

  // Hiding a banner that is still waiting cancels the wait; otherwise it would appear at 10 s
  // although the game had taken it back.
  HouseAdPackage hidden(settings);
  hidden.ads->initialise();
  hidden.ads->showBanner(BannerPosition::bottom, BannerType::smart);
  hidden.ads->hideBanner();
  hidden.play(11.0);
  EXPECT_FALSE(hidden.house->state().bannerShown) << "a hidden banner stays away";
}

TEST(AdRules, ReportsRunInTheFrameLoopAndMayAskForMore) {
  HouseAdPackage p;
  p.ads->initialise();
  int reports = 0;
  // The callback asks again from inside a report and then throws. The new request must not be
  // reported in the same pass, which could loop without end, and the exception must neither leave
  // advance() nor lose that request.
  p.ads->showRewardedVideo([&](bool) {
    ++reports;
    p.ads->showRewardedVideo([&](bool) { ++reports; });  // too soon after the video
    throw std::runtime_error("callback broke");
  });
  log::CaptureSink log;
  // One large step carries the video to its end, so the first report and the nested request both
  // fall in this single call.
  p.ads->advance(15.0);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(log.contains("rewarded video callback failed: callback broke"));
  EXPECT_EQ(p.lastOutcome(), AdOutcome::capped);
  p.play(0.02);
  EXPECT_EQ(reports, 2) << "the second request reported on a later frame";
}

}  // namespace
}  // namespace qv::ads
