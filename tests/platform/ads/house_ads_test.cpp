/*
 * Runs the house ad backend through its two full-screen screens, its timing limits and its
 * readiness. The first two tests use a fixture that joins the mediation (ads) to the backend
 * (house): a request goes in through ads, play() lets time pass, and the outcome is read from the
 * backend's state or the callback. The last two build the backend alone and need no request.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ad_fixture.h"
#include "platform/log/log.h"

namespace qv::ads {
namespace {

using testing::HouseAdPackage;

TEST(HouseAds, ARewardedVideoReportsTrueOnlyWhenWatchedToItsEnd) {
  struct Row {
    std::optional<double> closeAfter;  // nullopt: watched on
    bool completed;
  };
  const Row rows[] = {{std::nullopt, true}, {0.5, false}, {14.9, false}};
  for (const Row& row : rows) {
    HouseAdPackage p;
    p.ads->initialise();
    int reports = 0;
    bool completed = false;
    p.ads->showRewardedVideo([&](bool c) {
      ++reports;
      completed = c;
    });
    ASSERT_EQ(p.house->state().screen, HouseScreen::rewardedVideo);
    EXPECT_TRUE(p.house->state().closeAllowed) << "a video may be left at any moment";
    if (row.closeAfter) {
      p.play(*row.closeAfter);
      // Progress is the share of a 15 s video: closing at 14.9 expects about 0.993, which still
      // counts as unwatched.
      EXPECT_NEAR(p.house->state().progress, *row.closeAfter / 15.0, 0.01);
      EXPECT_TRUE(p.house->close());
    }
    EXPECT_EQ(reports, 0) << "the report comes from the frame loop";
    // 16 s outlasts the whole video, so this one call finishes the watched row and also delivers
    // the pending report of the closed ones.
    p.play(16.0);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(completed, row.completed);
    EXPECT_EQ(p.house->state().screen, HouseScreen::none);
  }
}

TEST(HouseAds, TheCardMayBeClosedOnlyAfterItsDelay) {
  HouseAdPackage p;
  p.ads->initialise();
  p.ads->showInterstitial();
  // Held by reference, so the checks below follow the state through each play() and close().
  const HouseAdState& s = p.house->state();
  ASSERT_EQ(s.screen, HouseScreen::interstitialCard);
  EXPECT_FALSE(s.closeAllowed);
  EXPECT_DOUBLE_EQ(s.closeInSeconds, 5.0);
  p.play(4.9);
  EXPECT_FALSE(p.house->close());
  EXPECT_NEAR(s.closeInSeconds, 0.1, 1e-6);
  EXPECT_EQ(s.screen, HouseScreen::interstitialCard);
  p.play(0.1);
  EXPECT_TRUE(s.closeAllowed);
  p.play(60.0);
  EXPECT_EQ(s.screen, HouseScreen::interstitialCard) << "a card waits for the player";
  EXPECT_TRUE(p.house->close());
  EXPECT_EQ(s.screen, HouseScreen::none);
  EXPECT_FALSE(p.house->close()) << "nothing left to close";
}

TEST(HouseAds, TimingsOutsideTheirRangeAreReplacedWithAWarning) {
  struct Row {
    HouseAdTimings given;
    double closeDelay;
    double videoLength;
  };
  // Each value is judged alone: {9.0, 15.0} loses only its delay, which falls back to 5.0, and
  // keeps its length.
  const Row rows[] = {
      {{2.0, 30.0}, 2.0, 30.0},
      {{0.0, 1.0}, 0.0, 1.0},
      {{9.0, 15.0}, 5.0, 15.0},
      {{-1.0, 0.0}, 5.0, 15.0},
  };
  for (const Row& row : rows) {
    log::CaptureSink log;
    HouseAds house(row.given);
    EXPECT_DOUBLE_EQ(house.timings().interstitialCloseDelay, row.closeDelay);
    EXPECT_DOUBLE_EQ(house.timings().rewardedVideoLength, row.videoLength);
    // The warning must come exactly when a value was replaced: 9.0 turned into 5.0 logs, 2.0 kept
    // as 2.0 does not.
    const bool changed = row.closeDelay != row.given.interstitialCloseDelay ||
                         row.videoLength != row.given.rewardedVideoLength;
    EXPECT_EQ(log.contains("ads: house"), changed);
  }
}

TEST(HouseAds, NothingIsReadyBeforeInitialise) {
  HouseAds house;
  EXPECT_FALSE(house.ready(FullScreenKind::rewardedVideo));
  EXPECT_FALSE(house.bannerReady());
  house.initialise();
  EXPECT_TRUE(house.ready(FullScreenKind::rewardedVideo));
  EXPECT_TRUE(house.ready(FullScreenKind::interstitial));
  EXPECT_TRUE(house.bannerReady());
}

}  // namespace
}  // namespace qv::ads
