/*
 * Drives MyAddScript inside a small menu scene and checks what it leaves in the ad package's
 * request list, the preferences and the log. A test loads the scene and runs one frame, because
 * the package is started only there, and then calls the script's operations. The reward report
 * comes from the ad package as its clock runs, so the video tests move that clock with play and
 * count log lines afterwards.
 */
#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "menu_world.h"
#include "menus/chart_call.h"
#include "menus/my_add_script.h"
#include "platform/log/log.h"

namespace quorvale {
namespace {

using qv::ads::AdKind;
using qv::ads::AdOutcome;

constexpr const char* kAdScene = R"({"nodes": [{"name": "Ads", "components": [
    {"type": "MyAddScript"}, {"type": "ChartCall"}]}]})";

class AdScript : public ::testing::Test {
 protected:
  // Only writes the scene. Each test loads it itself, so it can store preferences first.
  AdScript() { menu.game.writeScene("Main_MenuS", kAdScene); }
  // Dereferences both lookups unchecked, so Main_MenuS must be the loaded scene when this is
  // called.
  MyAddScript& script() const {
    return *menu.game.world->find("/Ads")->getComponent<MyAddScript>();
  }
  // Lets the ad package's clock run in 60 Hz frames.
  void play(double seconds) const {
    for (double t = 0.0; t < seconds; t += 1.0 / 60.0) menu.ads->advance(1.0 / 60.0);
  }
  // Each comparison adds 0 or 1, so a repeated report shows up as 2 rather than as a mere match.
  std::size_t rewardLines(const qv::log::CaptureSink& log) const {
    std::size_t n = 0;
    for (const auto& line : log.lines()) n += line.find("Reward Given") != std::string::npos;
    return n;
  }

  testing::MenuWorld menu;
};

TEST_F(AdScript, ConsentIsGrantedOnceAndThePackageStartsBeforeTheFirstFrame) {
  // No stored consent becomes 1, while a stored 0 or 1 stays as it was, so a refusal is not
  // overwritten.
  struct Row {
    std::optional<std::int32_t> storedConsent;
    std::int32_t consentAfter;
  };
  const Row rows[] = {{std::nullopt, 1}, {0, 0}, {1, 1}};
  for (const Row& row : rows) {
    // A new world and ad package for each row, since initialised() has to be false again before
    // the first frame.
    testing::MenuWorld fresh;
    if (row.storedConsent) fresh.game.prefs->setInt("ads.consent", *row.storedConsent);
    fresh.game.writeScene("Main_MenuS", kAdScene);
    fresh.game.loadScene("Main_MenuS");
    EXPECT_EQ(fresh.game.prefs->getInt("ads.consent", -1), row.consentAfter);
    EXPECT_FALSE(fresh.ads->initialised()) << "not before the first frame";
    fresh.game.frame();
    EXPECT_TRUE(fresh.ads->initialised());
  }
}

TEST_F(AdScript, AWatchedVideoLogsRewardGivenOnceAndPaysNothing) {
  menu.game.prefs->setInt("MyGold", 700);
  menu.game.loadScene("Main_MenuS");
  menu.game.frame();
  qv::log::CaptureSink log;
  script().ShowRewardedVideo();
  EXPECT_EQ(menu.ads->requests().back().outcome, AdOutcome::shown);
  play(14.0);
  EXPECT_EQ(rewardLines(log), 0u);
  // The clock now stands at about 16 seconds, so the reward falls between 14 and 16. The 30
  // seconds after that must not add a second line.
  play(2.0);
  EXPECT_EQ(rewardLines(log), 1u);
  play(30.0);
  EXPECT_EQ(rewardLines(log), 1u);
  EXPECT_EQ(menu.game.prefs->getInt("MyGold"), 700);
}

TEST_F(AdScript, AVideoClosedEarlyLogsNothing) {
  menu.game.loadScene("Main_MenuS");
  menu.game.frame();
  qv::log::CaptureSink log;
  script().ShowRewardedVideo();
  play(3.0);
  ASSERT_TRUE(menu.house->close());
  // Together with the first 3 seconds this passes the 16 by which a fully watched video has
  // reported.
  play(20.0);
  EXPECT_EQ(rewardLines(log), 0u);
}

TEST_F(AdScript, AReportAfterTheSceneHasGoneStillLogs) {
  menu.game.writeScene("City", R"({"nodes": [{"name": "Road"}]})");
  menu.game.loadScene("Main_MenuS");
  menu.game.frame();
  // Must come before City is loaded, as script() finds nothing once the scene has gone. The ad
  // package belongs to MenuWorld and outlives the scene.
  script().ShowRewardedVideo();
  menu.game.loadScene("City");
  qv::log::CaptureSink log;
  play(16.0);
  EXPECT_EQ(rewardLines(log), 1u);
}

TEST_F(AdScript, TheWiredOperationsAskThePackageAlsoWithRemoveAdsSet) {
  menu.game.prefs->setInt("removeAds", 1);
  menu.game.loadScene("Main_MenuS");
  menu.game.frame();
  menu.game.world->find("/Ads")->getComponent<ChartCall>()->Call();
  script().ShowBanner();
  script().ShowInterstitial();
  script().HideBanner();
  const auto& r = menu.ads->requests();
  // Four operations were called but three requests are recorded: ChartCall's Call adds none, so
  // r[0] is already the banner.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].kind, AdKind::banner);
  EXPECT_EQ(r[0].outcome, AdOutcome::shown);
  EXPECT_EQ(r[0].position, qv::ads::BannerPosition::bottom);
  EXPECT_EQ(r[0].type, qv::ads::BannerType::smart);
  EXPECT_EQ(r[1].kind, AdKind::interstitial);
  EXPECT_EQ(r[1].outcome, AdOutcome::shown);
  EXPECT_EQ(r[2].kind, AdKind::hideBanner);
  EXPECT_EQ(menu.game.prefs->getInt("removeAds"), 1) << "the flag is read, never written";
}

TEST(AdScriptWithoutPackage, WithoutAnAdPackageTheOperationsOnlyWarn) {
  testing::MenuWorld menu;
  menu.game.world->setService<qv::ads::AdMediation>(nullptr);
  menu.game.writeScene("Main_MenuS", kAdScene);
  qv::log::CaptureSink log;
  menu.game.loadScene("Main_MenuS");
  menu.game.frame();
  menu.game.world->find("/Ads")->getComponent<MyAddScript>()->ShowRewardedVideo();
  EXPECT_TRUE(log.contains("there is no ad package"));
  // The package still exists in MenuWorld, only unregistered, so its empty list shows that nothing
  // reached it.
  EXPECT_TRUE(menu.ads->requests().empty());
}

}  // namespace
}  // namespace quorvale
