// Full-screen ads never cover live play: the game's play check and its level-start hold refuse
// them, and while one is up the frame loop holds the game's time and sound.

#include <gtest/gtest.h>

#include <optional>

#include "ad_fixture.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/scene/world.h"

namespace qv::ads {
namespace {

using testing::HouseAdPackage;

// Walks one mediation along a timeline: each step lets time pass, sets the play flag and the hold,
// then asks for an interstitial and compares the outcome.
TEST(AdLivePlay, ThePlayCheckAndTheHoldRefuseFullScreenAdsButNotBanners) {
  AdSettings settings = HouseAdPackage::noGrace();
  // Without this the frequency cap could refuse the later steps, and livePlay would not be the
  // reason under test.
  settings.fullScreenIntervalSeconds = 0.0;
  HouseAdPackage p(settings);
  p.ads->initialise();
  bool live = true;
  // The flag is captured by reference, so changing it below takes effect without setting the check
  // again.
  p.ads->setPlayCheck([&live] { return live; });
  struct Step {
    const char* what;
    double playFor;
    bool live;
    double hold;
    AdOutcome interstitial;
  };
  // The 10 s hold begins in the third step. After 9.5 s it has 0.5 s left, so neither the hold of
  // 0.0 nor the one of 0.2 may free the screen; 0.6 s later, at 10.1 s, the card is shown.
  const Step steps[] = {
      {"the level runs", 0.0, true, 0.0, AdOutcome::livePlay},
      {"paused", 0.0, false, 0.0, AdOutcome::shown},
      {"a level starts", 0.0, false, 10.0, AdOutcome::livePlay},
      {"in its first seconds", 9.5, false, 0.0, AdOutcome::livePlay},
      {"a shorter hold does not cut the running one", 0.0, false, 0.2, AdOutcome::livePlay},
      {"the hold is over", 0.6, false, 0.0, AdOutcome::shown},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    p.play(step.playFor);
    live = step.live;
    p.ads->holdFullScreenFor(step.hold);
    p.ads->showInterstitial();
    EXPECT_EQ(p.lastOutcome(), step.interstitial);
    if (p.house->state().screen != HouseScreen::none) {
      // A card left up would stand in the way of the next step: 5 s make it closable, and the last
      // 0.1 s gives the frame loop a turn after the close.
      p.play(5.0);
      ASSERT_TRUE(p.house->close());
      p.play(0.1);
    }
  }
  live = true;
  std::optional<bool> watched;
  p.ads->showRewardedVideo([&watched](bool completed) { watched = completed; });
  EXPECT_EQ(p.lastOutcome(), AdOutcome::livePlay);
  // Gives the frame loop a turn to deliver the report.
  p.play(0.02);
  EXPECT_EQ(watched, std::optional<bool>(false)) << "a refused video reports unwatched";
  p.ads->showBanner(BannerPosition::bottom, BannerType::smart);
  EXPECT_EQ(p.lastOutcome(), AdOutcome::shown) << "a banner covers no play";
  // An empty function takes the check away, so the flag, still true, no longer counts.
  p.ads->setPlayCheck({});
  p.ads->showInterstitial();
  EXPECT_EQ(p.lastOutcome(), AdOutcome::shown);
}

TEST(AdLivePlay, TheFrequencyCapStillAppliesAfterPlay) {
  HouseAdPackage p;  // 120 s between full-screen ads
  p.ads->initialise();
  p.ads->showInterstitial();
  p.play(5.0);
  ASSERT_TRUE(p.house->close());
  p.play(0.1);
  // The check denies live play, so it cannot be what refuses the next request; only about 5.1 s of
  // the 120 s have passed.
  p.ads->setPlayCheck([] { return false; });
  p.ads->showInterstitial();
  EXPECT_EQ(p.lastOutcome(), AdOutcome::capped);
}

TEST(AdLivePlay, WhileAnAdIsUpGameTimeAndSoundStandStillAndComeBackAfter) {
  scene::World world;
  audio::RecordingAudioDevice audio;
  world.setService<audio::AudioDevice>(&audio);
  HouseAdPackage p;
  p.ads->initialise();
  // The ad's hold on the sound is a flag of its own, apart from the global pause set next, so
  // lifting one leaves the other as it was.
  const int hook = pumpEachFrame(world, *p.ads, [&audio](bool covered) { audio.setHeld(covered); });
  audio.setGlobalPause(true);  // the game's own pause, which the ad must leave as it was
  world.frame(0.02f);
  const double before = world.time().gameTime();
  p.ads->showInterstitial();
  world.frame(0.02f);  // the hold starts with the frame after the request
  const double atShow = world.time().gameTime();
  // These 5 s of frames leave game time alone but still count for the ad, which is why close()
  // succeeds afterwards.
  for (int i = 0; i < 50; ++i) world.frame(0.1f);
  EXPECT_DOUBLE_EQ(world.time().gameTime(), atShow) << "game time stands still under the card";
  EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f) << "the game's time scale is untouched";
  EXPECT_TRUE(audio.silenced());
  ASSERT_TRUE(p.house->close());
  // The first frame lets the loop lift the hold; the second, of 0.1 s, must then show up in game
  // time, with 0.09 leaving room for rounding.
  world.frame(0.02f);
  world.frame(0.1f);
  EXPECT_GT(world.time().gameTime(), atShow + 0.09);
  EXPECT_GT(atShow, before - 1e-9);
  EXPECT_FALSE(audio.held());
  EXPECT_TRUE(audio.globalPaused()) << "the game's pause is still on";
  audio.setGlobalPause(false);
  EXPECT_FALSE(audio.silenced());
  // audio and p are declared after world and so destroyed before it; both links are cut while all
  // of them still live.
  world.removeHook(hook);
  world.setService<audio::AudioDevice>(nullptr);
}

}  // namespace
}  // namespace qv::ads
