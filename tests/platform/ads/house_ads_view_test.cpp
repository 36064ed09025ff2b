// The house ads as the player meets them: the card's close button appears within 5 s and
// closes it; the video shows its progress and closing it early reports it unwatched.

#include <gtest/gtest.h>

#include "platform/ads/ad_mediation.h"
#include "platform/ads/house_ads.h"
#include "platform/ads/house_ads_view.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_system.h"

namespace qv::ads {
namespace {

// Puts the house backend behind the mediation and attaches its view to a scene world, so tests can
// make requests on one side and look at nodes on the other.
class HouseAdsViewTest : public ::testing::Test {
 protected:
  HouseAdsViewTest() : world(&registry) {
    ui::registerUiComponents(registry);
    AdSettings settings;
    // With both waits at zero, no full-screen request is turned down for coming too early.
    settings.launchGraceSeconds = 0;
    settings.fullScreenIntervalSeconds = 0;
    auto backend = std::make_unique<HouseAds>();
    // Taken before the move, because the mediation owns the backend afterwards; the pointer is
    // good for as long as ads lives.
    house = backend.get();
    ads = std::make_unique<AdMediation>(std::move(backend), settings, nullptr);
    ads->recordConsent(true);
    ads->initialise();
    view = attachHouseAdsView(world, *ads);
  }
  // Steps the world and the ads by the same 0.1 s. The world goes first, so what advance() changes
  // in one step can reach a world frame only in the next.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.frame(0.1f);
      ads->advance(0.1);
    }
  }
  scene::Node* part(const char* path) { return world.find(std::string("/HouseAds/") + path); }

  scene::TypeRegistry registry;
  // Declared after the registry whose address it holds, so the registry is built first and
  // destroyed last.
  scene::World world;
  HouseAds* house = nullptr;
  std::unique_ptr<AdMediation> ads;
  scene::Node* view = nullptr;
};

TEST_F(HouseAdsViewTest, CardCloseButtonAppearsWithinFiveSecondsAndCloses) {
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(part("Card")->shownInHierarchy());
  ads->showInterstitial();
  frames(1);
  ASSERT_TRUE(part("Card")->shownInHierarchy());
  EXPECT_FALSE(part("Card/Panel/Close")->shownInHierarchy()) << "not closable at once";
  // Together with the first frame this makes 51 steps; the last world frame comes after 50
  // advances, about 5 s.
  frames(50);
  ASSERT_TRUE(part("Card/Panel/Close")->shownInHierarchy()) << "closable after 5 s";
  EXPECT_TRUE(part("Card/Panel/Close")->getComponent<ui::Button>()->click());
  frames(1);
  EXPECT_FALSE(part("Card")->shownInHierarchy());
  EXPECT_EQ(house->state().screen, HouseScreen::none);
}

TEST_F(HouseAdsViewTest, VideoShowsProgressAndEarlyCloseReportsUnwatched) {
  // Stays empty until a report arrives, which tells "no report yet" from "reported unwatched".
  std::optional<bool> watched;
  ads->showRewardedVideo([&](bool completed) { watched = completed; });
  frames(30);
  ASSERT_TRUE(part("Video")->shownInHierarchy());
  // 30 steps make 3.0 s, a fill of 0.2; a view one advance behind would show 2.9 / 15 = 0.193,
  // still within the tolerance.
  const float fill = part("Video/Bar/Fill")->getComponent<ui::Image>()->fillAmount();
  EXPECT_NEAR(fill, 3.0f / 15.0f, 0.02f) << "three seconds of a fifteen-second video";
  EXPECT_TRUE(part("Video/Close")->getComponent<ui::Button>()->click());
  frames(2);
  ASSERT_TRUE(watched.has_value());
  EXPECT_FALSE(*watched);
  EXPECT_FALSE(part("Video")->shownInHierarchy());
}

TEST_F(HouseAdsViewTest, OffBackendGetsNoView) {
  AdMediation off(makeAdBackend("off"), AdSettings{}, nullptr);
  EXPECT_EQ(attachHouseAdsView(world, off), nullptr);
}

}  // namespace
}  // namespace qv::ads
