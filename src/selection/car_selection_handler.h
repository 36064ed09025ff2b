#pragma once
// car_selection_Handler: the vehicle garage, screen 3 of the menu. The player steps through the
// vehicles with next and previous, or taps one; the vehicle on show becomes the selection
// (Game_Controller.selected_vechicle) from which the gameplay scene picks the car to drive.
//
// Ownership lives in the preference store under each vehicle's display name (1 = owned, any
// other value locked), so two entries with one name are owned together and renaming a vehicle
// locks it again. Every vehicle costs kCarPrice coins from "MyGold"; a purchase goes through at
// kCarPrice coins or more. A completed purchase leaves the buy button on show until the pop-up
// is closed: Cancel_Button then shows the play button for the vehicle just bought. The first
// vehicle of the list is owned as soon as the garage has started once.
//
// The garage opens on the selected vehicle when the player owns it, otherwise on the first
// owned one (a save may name a vehicle browsed to but never bought), and makes that the
// selection. Play drives the vehicle on show: it writes it as the selection, and does nothing
// for a vehicle that is not owned (whose Play button is hidden anyway).
//
// Each vehicle's chip may carry marks: owned or locked, and which one is on the stand; they are
// redrawn whenever another vehicle is shown and when the garage opens.
//
// The garage's buttons act at once, without the click sequence's wait. The named buttons
// ("Store", "Video", "Play") ask the ad package for an interstitial before anything else.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class TypeRegistry;
}
namespace qv::ui {
class Label;
}

namespace quorvale {

// One vehicle of the garage, filled in the scene.
struct car_Details {
  std::string ref_car_name;     // shown in the name label; also the vehicle's ownership key
  std::int32_t ref_car_id = 0;  // its index in the list: a tap makes it the current vehicle
  qv::scene::Ref<qv::scene::Node> ref_car_specs;  // speed, acceleration and handling panel
  qv::scene::Ref<qv::scene::Node> model;          // the 3D model on the stand
  // Marks on the vehicle's chip, each optional: a tick while owned, a padlock while locked, a
  // frame while it is the vehicle on the stand.
  qv::scene::Ref<qv::scene::Node> ref_owned_mark;
  qv::scene::Ref<qv::scene::Node> ref_locked_mark;
  qv::scene::Ref<qv::scene::Node> ref_selected_mark;
};

class car_selection_Handler : public qv::scene::Component {
 public:
  static constexpr std::int32_t kCarPrice = 6000;

  qv::scene::Ref<qv::ui::Label> car_Name;

 private:
  std::int32_t previous_Car = 0;  // shown before the last change
  std::int32_t current_Car = 0;   // model and panel on show

 public:
  std::int32_t gold = 0;  // shown in rewardTextCar
  qv::scene::Ref<qv::scene::Node> Buy_Car;

 private:
  std::int32_t temp_car_no = 0;  // stepped from, bought, and selected

 public:
  qv::scene::Ref<qv::scene::Node> play_Btn;
  qv::scene::Ref<qv::ui::Label> ref_car_selection_reward;  // the garage's coin display
  qv::scene::Ref<qv::scene::Node> Features2;               // shown after a purchase
  qv::scene::Ref<qv::scene::Node> Price2;                  // hidden after a purchase
  std::vector<car_Details> ref_car_Details;
  qv::scene::Ref<qv::scene::Node> Buy_Popup;
  qv::scene::Ref<qv::scene::Node> buy_success;
  qv::scene::Ref<qv::scene::Node> buy_fail;
  qv::scene::Ref<qv::scene::Node> Video_Btn;  // hidden when a purchase is refused
  qv::scene::Ref<qv::scene::Node> Video_Dialouge;
  qv::scene::Ref<qv::scene::Node> loadingScreen;  // loads the selected mission's scene
  qv::scene::Ref<qv::ui::Label> rewardTextCar;

  void next_Car();
  void pre_Car();
  void click_Car(std::int32_t carno);
  void buy_Car_Btn();
  void Cancel_Button();
  void other_buttons_Clicks(std::string btn_name);

  // The vehicle the buttons act on (for tests and the screens around the garage).
  [[nodiscard]] std::int32_t currentVehicle() const { return temp_car_no; }

  void onFirstFrame() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  void play();
  [[nodiscard]] std::int32_t vehicleToOpenOn() const;
  void openOn(std::int32_t n);
  void showVehicle(std::int32_t n);
  void setVehicleShown(std::int32_t n, bool shown) const;
  void markChips() const;
  void Update_Car_Status() const;
  void showButtonsFor(std::int32_t n) const;
  void select() const;
  [[nodiscard]] bool owned(std::int32_t n) const;
  [[nodiscard]] std::int32_t vehicleCount() const {
    return static_cast<std::int32_t>(ref_car_Details.size());
  }
};

}  // namespace quorvale

namespace qv::scene {
template <>
struct RecordFields<quorvale::car_Details> {
  static void describe(RecordBuilder<quorvale::car_Details>& b) {
    b.field("ref_car_name", &quorvale::car_Details::ref_car_name)
        .field("ref_car_id", &quorvale::car_Details::ref_car_id)
        .field("ref_car_specs", &quorvale::car_Details::ref_car_specs)
        .field("model", &quorvale::car_Details::model)
        .field("ref_owned_mark", &quorvale::car_Details::ref_owned_mark)
        .field("ref_locked_mark", &quorvale::car_Details::ref_locked_mark)
        .field("ref_selected_mark", &quorvale::car_Details::ref_selected_mark);
  }
};
}  // namespace qv::scene
