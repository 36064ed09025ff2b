/*
 * Checks what the ad package reads from and keeps in the game's preference store, and that its
 * clock follows the frame loop. The store tests share a temporary folder per test; opening the
 * store on that folder again stands for a new run of the game. Consent goes in through the
 * mediation or AdConsent and is read back from the store or from the recorded requests, while
 * settings are written as raw keys and read by AdSettings. The clock test needs no store.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/ads/ad_consent.h"
#include "platform/ads/ad_mediation.h"
#include "platform/ads/ad_settings.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/world.h"

namespace qv::ads {
namespace {

class AdStore : public ::testing::Test {
 protected:
  AdStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_ads_XXXXXX").string();
    // mkdtemp fills in the six X in place, so it needs a writable string, and pattern holds the
    // real path only after the call. A throw reports failure here because gtest's fatal assertions
    // cannot be used in a constructor.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
  }
  ~AdStore() override { std::filesystem::remove_all(dir); }
  prefs::PrefStore open() const { return prefs::PrefStore::open(dir); }

  std::filesystem::path dir;
};

TEST_F(AdStore, ConsentIsKeptAcrossRunsUnderThePackagesKey) {
  {
    // The block ends the mediation and then its store before the folder is opened again, so the
    // second store has to start from what was saved.
    prefs::PrefStore store = open();
    AdMediation ads(makeAdBackend("off"), {}, &store);
    EXPECT_FALSE(ads.consentRecorded());
    ads.recordConsent(false);
    EXPECT_TRUE(ads.consentRecorded());
    // 7 is the answer for a missing key, so reading 0 shows that the refusal itself was written.
    EXPECT_EQ(store.getInt("ads.consent", 7), 0);
  }
  prefs::PrefStore store = open();
  AdConsent consent(&store);
  EXPECT_EQ(consent.decision(), std::optional<bool>(false));
  consent.record(true);
  EXPECT_EQ(consent.decision(), std::optional<bool>(true));
  EXPECT_EQ(store.size(), 1u) << "the package keeps nothing else in the game's store";
}

TEST_F(AdStore, ConsentOfAnotherTypeCountsAsNotRecorded) {
  prefs::PrefStore store = open();
  store.setString("ads.consent", "yes");
  EXPECT_FALSE(AdConsent(&store).recorded());
}

TEST_F(AdStore, RequestsRememberWhetherConsentWasGiven) {
  prefs::PrefStore store = open();
  AdSettings settings;
  settings.launchGraceSeconds = 0.0;
  AdMediation ads(makeAdBackend("house"), settings, &store);
  ads.initialise();
  ads.showInterstitial();
  ads.recordConsent(true);
  ads.showBanner(BannerPosition::bottom, BannerType::smart);
  ASSERT_EQ(ads.requests().size(), 2u);
  // Each entry keeps the consent as it stood at its own request; recording it later does not
  // change the first one.
  EXPECT_FALSE(ads.requests()[0].personalised);
  EXPECT_TRUE(ads.requests()[1].personalised);
}

TEST_F(AdStore, SettingsComeFromThePackagesOwnKeys) {
  struct Row {
    const char* key;
    prefs::PrefValue value;
    double grace;
    double interval;
    const char* backend;
    bool warned;
  };
  // Each row sets one key and leaves the other settings at 180, 120 and "off". An integer is
  // accepted as seconds, 30 giving 30.0, while -3.0 and the text "soon" fall back to the default
  // with a warning.
  const Row rows[] = {
      {"ads.launchGraceSeconds", 0.0f, 0.0, 120.0, "off", false},
      {"ads.launchGraceSeconds", 30, 30.0, 120.0, "off", false},
      {"ads.fullScreenIntervalSeconds", 45.5f, 180.0, 45.5, "off", false},
      {"ads.fullScreenIntervalSeconds", -3.0f, 180.0, 120.0, "off", true},
      {"ads.launchGraceSeconds", std::string("soon"), 180.0, 120.0, "off", true},
      {"ads.backend", std::string("house"), 180.0, 120.0, "house", false},
      {"unrelated", 5, 180.0, 120.0, "off", false},
  };
  for (const Row& row : rows) {
    prefs::PrefStore store = open();
    // All rows share one folder, so a key left from the row before would spoil the next.
    ASSERT_TRUE(store.resetAll());
    store.set(row.key, row.value);
    log::CaptureSink log;
    const AdSettings s = AdSettings::fromPrefs(&store);
    EXPECT_DOUBLE_EQ(s.launchGraceSeconds, row.grace) << row.key;
    EXPECT_DOUBLE_EQ(s.fullScreenIntervalSeconds, row.interval) << row.key;
    EXPECT_EQ(s.backend, row.backend) << row.key;
    EXPECT_EQ(log.contains("ads: ignoring"), row.warned) << row.key;
  }
}

TEST(AdClock, TheFrameLoopAdvancesAdsAlsoWhileTheGameIsPaused) {
  scene::World world;
  AdSettings settings;
  settings.launchGraceSeconds = 1.0;
  AdMediation ads(makeAdBackend("house"), settings, nullptr);
  ads.initialise();
  const int hook = pumpEachFrame(world, ads);
  // Scale 0 stops game time, yet 60 frames of 0.05 s must still add up to 3.0 s for the ads, past
  // the 1 s launch grace.
  world.time().setTimeScale(0.0f);
  for (int i = 0; i < 60; ++i) world.frame(0.05f);
  EXPECT_NEAR(ads.playSeconds(), 3.0, 1e-3);
  ads.showInterstitial();
  EXPECT_EQ(ads.requests().back().outcome, AdOutcome::shown);
  world.removeHook(hook);
  // With the hook gone, this frame must not move the ad clock.
  world.frame(0.05f);
  EXPECT_NEAR(ads.playSeconds(), 3.0, 1e-3);
}

}  // namespace
}  // namespace qv::ads
