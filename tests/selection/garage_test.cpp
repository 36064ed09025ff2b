// The vehicle garage: browsing with wrap-around, purchases at the price boundary, ownership by
// name, the buy and play buttons around the pop-up, the first vehicle's set-up and the named
// buttons with their interstitials.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "platform/ads/ad_types.h"
#include "platform/ui/label.h"
#include "selection/car_selection_handler.h"
#include "selection_world.h"
#include "ui/ui_screens.h"

namespace quorvale {
namespace {

using testing::garageNode;
using testing::makeSelectionWorld;
using testing::menuScene;
using testing::UiWorld;

// Puts the garage into the menu scene and drives it through its button methods, then reads back
// what is shown, stored and selected. Preferences and the selected vehicle have to be in place
// before start(), because the garage uses them when it opens.
class GarageTest : public ::testing::Test {
 protected:
  void start(const std::vector<std::string>& names = {"Hatch", "Sedan", "Pickup"}) {
    w.load(menuScene("", ", " + garageNode(names)));
    // The one frame after loading lets the set-up run before a test looks at anything.
    w.frame();
  }
  car_selection_Handler& garage() { return w.component<car_selection_Handler>("/Canvas/Garage"); }
  bool shown(const std::string& relative) { return w.shown("/Canvas/Garage/" + relative); }
  // The index of the one vehicle whose model and panel are on show; -1 unless exactly one is.
  int vehicleOnShow(int count) {
    int found = -1;
    for (int i = 0; i < count; ++i) {
      const std::string car = "Car" + std::to_string(i);
      const bool model = shown(car + "/Model");
      // Model and panel have to be shown or hidden together, so a mismatch fails the test at this
      // point even if the returned index is right.
      EXPECT_EQ(model, shown(car + "/Specs")) << car;
      if (model) {
        // A second visible vehicle makes the answer -1, the same as none.
        if (found != -1) return -1;
        found = i;
      }
    }
    return found;
  }
  std::int32_t coins() { return w.game.prefs->getInt(keys::kMyGold, 0); }
  std::size_t interstitials() const {
    std::size_t n = 0;
    // The comparison yields 0 or 1, so the sum is the number of interstitial requests since the
    // world was made.
    for (const auto& r : w.ads->requests()) n += r.kind == qv::ads::AdKind::interstitial;
    return n;
  }

  UiWorld w = makeSelectionWorld();
};

struct BrowseCase {
  const char* steps;  // n = next, p = previous
  int expected;
};

class GarageBrowseTest : public GarageTest, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(GarageBrowseTest, StepsWrapAtBothEndsAndSelectTheVehicleOnShow) {
  start();
  for (const char* s = GetParam().steps; *s != '\0'; ++s) {
    if (*s == 'n') garage().next_Car();
    if (*s == 'p') garage().pre_Car();
  }
  // Browsing selects even a vehicle that is not owned; here Sedan and Pickup are locked.
  EXPECT_EQ(Game_Controller::Instance().selected_vechicle, GetParam().expected);
  EXPECT_EQ(vehicleOnShow(3), GetParam().expected);
  const char* names[] = {"Hatch", "Sedan", "Pickup"};
  EXPECT_EQ(w.component<qv::ui::Label>("/Canvas/Garage/Name").text(), names[GetParam().expected]);
}

// From vehicle 0 of three, pnp goes 2, 0, 2 and nnnn goes 1, 2, 0, 1.
INSTANTIATE_TEST_SUITE_P(Steps, GarageBrowseTest,
                         ::testing::Values(BrowseCase{"n", 1}, BrowseCase{"nn", 2},
                                           BrowseCase{"nnn", 0}, BrowseCase{"p", 2},
                                           BrowseCase{"pp", 1}, BrowseCase{"pnp", 2},
                                           BrowseCase{"nnnn", 1}));

TEST_F(GarageTest, SetUpOwnsTheFirstVehicleAndSelectsTheOneOnShow) {
  start();
  // The set-up stores 1 under the first vehicle's name, while Sedan gets no entry at all.
  EXPECT_EQ(w.game.prefs->getInt("Hatch", 0), 1);
  EXPECT_FALSE(w.game.prefs->has("Sedan"));
  EXPECT_EQ(vehicleOnShow(3), 0);
  // The controller starts on the second vehicle, which a fresh install does not own.
  EXPECT_EQ(Game_Controller::Instance().selected_vechicle, 0);
  EXPECT_FALSE(shown("Popup"));
  EXPECT_FALSE(shown("Loading"));
  EXPECT_FALSE(shown("Buy"));
  EXPECT_EQ(w.component<qv::ui::Label>("/Canvas/Garage/Reward").text(), "6000");
}

TEST_F(GarageTest, AFirstVehicleStoredAsTwoStaysLocked) {
  // The set-up leaves a value that is already stored alone, and 2 does not count as owned; 1 does.
  w.game.prefs->setInt("Hatch", 2);
  start();
  EXPECT_EQ(w.game.prefs->getInt("Hatch", 0), 2);
  garage().click_Car(0);
  EXPECT_TRUE(shown("Buy"));
  EXPECT_FALSE(shown("Play"));
}

struct PurchaseCase {
  std::int32_t coins;
  bool bought;
};

class GaragePurchaseTest : public GarageTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(GaragePurchaseTest, BuysAtThePriceAndRefusesBelowIt) {
  w.game.prefs->setInt(keys::kMyGold, GetParam().coins);
  start();
  // Steps on to Sedan, which is locked, so there is something to buy.
  garage().next_Car();
  garage().buy_Car_Btn();
  const bool bought = GetParam().bought;
  // 6000 coins pay for the vehicle and leave 0, 9000 leave 3000, and 5999 stay untouched.
  EXPECT_EQ(coins(),
            bought ? GetParam().coins - car_selection_Handler::kCarPrice : GetParam().coins);
  // A refusal must not create an entry, not even one with 0.
  EXPECT_EQ(w.game.prefs->has("Sedan"), bought);
  EXPECT_TRUE(shown("Popup"));
  EXPECT_EQ(shown("Popup/Success"), bought);
  EXPECT_EQ(shown("Popup/Fail"), !bought);
  EXPECT_EQ(shown("Price"), !bought);
  EXPECT_EQ(shown("Features"), bought);
  EXPECT_EQ(shown("Video"), bought);  // a refusal hides the video button
  EXPECT_EQ(vehicleOnShow(3), -1);    // the pop-up stands alone
  if (bought) {
    EXPECT_EQ(w.component<qv::ui::Label>("/Canvas/Garage/Coins").text(),
              std::to_string(GetParam().coins - car_selection_Handler::kCarPrice));
  }
}

INSTANTIATE_TEST_SUITE_P(Coins, GaragePurchaseTest,
                         ::testing::Values(PurchaseCase{6000, true}, PurchaseCase{5999, false},
                                           PurchaseCase{9000, true}, PurchaseCase{0, false}));

TEST_F(GarageTest, TheBuyButtonStaysUntilThePopUpCloses) {
  w.game.prefs->setInt(keys::kMyGold, 6000);
  start();
  garage().next_Car();
  ASSERT_TRUE(shown("Buy"));
  garage().buy_Car_Btn();
  // The purchase is stored by now, but the buttons are not refreshed until Cancel_Button closes
  // the pop-up.
  EXPECT_TRUE(shown("Buy"));
  EXPECT_FALSE(shown("Play"));
  garage().Cancel_Button();
  EXPECT_FALSE(shown("Popup"));
  EXPECT_FALSE(shown("Buy"));
  EXPECT_TRUE(shown("Play"));
  EXPECT_EQ(vehicleOnShow(3), 1);
  EXPECT_EQ(Game_Controller::Instance().selected_vechicle, 1);
}

TEST_F(GarageTest, OwnershipFollowsTheName) {
  w.game.prefs->setInt(keys::kMyGold, 6000);
  w.game.prefs->setInt("Old Van", 1);
  // Both Twins share one entry in the store because the key is the name; the 6000 coins pay for
  // just one purchase.
  start({"Hatch", "Twin", "Twin", "New Van"});
  garage().next_Car();
  garage().buy_Car_Btn();
  garage().Cancel_Button();
  garage().next_Car();  // the second "Twin"
  EXPECT_TRUE(shown("Play"));
  EXPECT_FALSE(shown("Buy"));
  garage().next_Car();  // renamed from "Old Van": locked again
  EXPECT_FALSE(shown("Play"));
  EXPECT_TRUE(shown("Buy"));
}

// The garage opens on the selected vehicle if it is owned, else on the first owned one; either
// way what it shows is the selection and Play can start it.
struct OpeningCase {
  const char* name;
  int selected;
  std::vector<const char*> owned;  // besides what the set-up owns
  int hatchValue;                  // 0: never stored
  int onShow;
};

class GarageOpeningTest : public GarageTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(GarageOpeningTest, OpensOnAnOwnedVehicleAndSelectsIt) {
  const OpeningCase& c = GetParam();
  Game_Controller::Instance().selected_vechicle = c.selected;
  for (const char* name : c.owned) w.game.prefs->setInt(name, 1);
  // Left unset for 0, so that the set-up can give the first vehicle to the player; a stored 2
  // would stop that.
  if (c.hatchValue != 0) w.game.prefs->setInt("Hatch", c.hatchValue);
  start();
  EXPECT_EQ(vehicleOnShow(3), c.onShow);
  EXPECT_EQ(garage().currentVehicle(), c.onShow);
  const char* names[] = {"Hatch", "Sedan", "Pickup"};
  EXPECT_EQ(w.component<qv::ui::Label>("/Canvas/Garage/Name").text(), names[c.onShow]);
  EXPECT_TRUE(shown("Play"));
  EXPECT_FALSE(shown("Buy"));
  EXPECT_EQ(Game_Controller::Instance().selected_vechicle, c.onShow);
}

// An owned Pickup opens as 2. When it is locked, or the selection is 9, the garage falls back to
// Hatch, owned through the set-up. With Hatch stored as 2 and Pickup not owned, Sedan is the first
// owned one, so 1.
INSTANTIATE_TEST_SUITE_P(Saves, GarageOpeningTest,
                         ::testing::Values(OpeningCase{"SelectedOwned", 2, {"Pickup"}, 0, 2},
                                           OpeningCase{"SelectedLocked", 2, {}, 0, 0},
                                           OpeningCase{"SelectedOutOfRange", 9, {"Sedan"}, 0, 0},
                                           OpeningCase{"FirstLockedOnPurpose", 2, {"Sedan"}, 2, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GarageTest, PlayDrivesTheVehicleOnShowNotALockedOneBrowsedToBefore) {
  start();
  garage().click_Car(2);  // the locked Pickup becomes the selection while it is shown
  EXPECT_FALSE(shown("Play"));
  // The call goes past the hidden button, so the handler itself has to refuse a locked vehicle.
  garage().other_buttons_Clicks("Play");
  EXPECT_FALSE(shown("Loading")) << "a locked vehicle starts nothing";
  garage().click_Car(0);
  Game_Controller::Instance().selected_vechicle = 2;  // whatever else wrote it since
  garage().other_buttons_Clicks("Play");
  EXPECT_TRUE(shown("Loading"));
  // Play writes the number of the vehicle on show, 0, over the 2 set above.
  EXPECT_EQ(Game_Controller::Instance().selected_vechicle, 0);
}

TEST_F(GarageTest, TappingAVehicleThenPlayShowsTheLoadingScreenForIt) {
  w.game.prefs->setInt("Pickup", 1);
  start();
  // Pickup is owned here, so tapping selects it and Play may start it.
  garage().click_Car(2);
  EXPECT_EQ(Game_Controller::Instance().selected_vechicle, 2);
  EXPECT_EQ(garage().currentVehicle(), 2);
  garage().other_buttons_Clicks("Play");
  EXPECT_TRUE(shown("Loading"));
  // The loading screen stands alone: no model and no panel remain.
  EXPECT_EQ(vehicleOnShow(3), -1);
  EXPECT_EQ(Game_Controller::Instance().selected_vechicle, 2);
}

TEST_F(GarageTest, NamedButtonsAskForAnInterstitialFirst) {
  start();
  // Clicks are compared with a starting value; the interstitials are counted from zero, so opening
  // the garage must not ask for one.
  const std::size_t clicksBefore = w.clicks();
  for (const char* name : {"Store", "Video", "Play", "Nothing"})
    garage().other_buttons_Clicks(name);
  // Four names give four requests and four clicks, Nothing included.
  EXPECT_EQ(interstitials(), 4u);
  EXPECT_EQ(w.clicks() - clicksBefore, 4u);
}

TEST_F(GarageTest, StoreShowsTheStoreScreen) {
  start();
  garage().other_buttons_Clicks("Store");
  EXPECT_EQ(Game_Controller::Instance().ref_UIScreens->currentScreen(), 4);
}

TEST_F(GarageTest, VideoClosesThePopUpAndOpensTheVideoDialog) {
  start();
  garage().next_Car();
  garage().buy_Car_Btn();  // refused: 0 coins
  // Called directly while the pop-up is open; closing it must bring Sedan, vehicle 1, back on
  // show.
  garage().other_buttons_Clicks("Video");
  EXPECT_FALSE(shown("Popup"));
  EXPECT_TRUE(shown("VideoDialog"));
  EXPECT_EQ(vehicleOnShow(3), 1);
}

TEST_F(GarageTest, AVehicleNumberOutsideTheListChangesNothing) {
  start();
  // Valid numbers are 0 to 2; 7 and -1 test both sides, and vehicle 0 has to stay.
  garage().click_Car(7);
  garage().click_Car(-1);
  EXPECT_EQ(vehicleOnShow(3), 0);
  EXPECT_EQ(garage().currentVehicle(), 0);
}

}  // namespace
}  // namespace quorvale
