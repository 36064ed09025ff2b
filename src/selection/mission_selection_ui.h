#pragma once
// Mission_SelectionUI: the mission list of screen 2, which it shares with the level list.
// Missions are numbered from 1; the first "UnlockedMissions" of them (1 when absent, at most the
// number of missions, none at 0) are available and the others show their lock. The count is read
// when the menu scene loads and the locks are drawn before the screen's first frame.
//
// A tap runs the click sequence. After the wait:
//   - an available mission becomes Game_Controller.selected_Mission and screen 2 is shown
//     again, which sets the level list back to level 1 and hides the pop-up;
//   - a locked mission opens for its price: with at least `price` coins in "MyGold" the coins
//     are taken, the mission is unlocked (Game_Controller.unlockMissionNO raises
//     "UnlockedMissions" to its number) and the pop-up says "Congratulation"; with fewer, nothing
//     is stored and the pop-up says "Not enough Coins".
//
// Whenever the screen shows, the chosen mission (Game_Controller.selected_Mission) carries its
// selection mark and the preview carousel shows its picture.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/field_codec.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"
#include "selection/change_mission_sprites.h"
#include "ui/base_ui.h"

namespace qv::scene {
class TypeRegistry;
}
namespace qv::ui {
class Label;
}

namespace quorvale {

// One mission of the list, filled in the scene.
struct Missions_Meta {
  qv::scene::Ref<qv::scene::Node> ref_mission;        // its button; no step reads it
  qv::scene::Ref<qv::scene::Node> ref_lockImg;        // shown while the mission is locked
  bool is_Available = false;                          // recomputed before the first frame
  std::int32_t price = 0;                             // coins that unlock it
  qv::scene::Ref<qv::scene::Node> ref_selected_mark;  // optional: shown while it is the choice
};

class Mission_SelectionUI : public BaseUI {
 private:
  std::int32_t availableMissions = 0;

 public:
  qv::scene::Ref<qv::scene::Node> ref_popUP;
  qv::scene::Ref<qv::ui::Label> ref_heading;
  qv::scene::Ref<qv::ui::Label> ref_msg;
  std::vector<Missions_Meta> ref_total_missions;
  qv::scene::Ref<change_Mission_Sprites> ref_preview;  // optional: shows the chosen mission

  // The texts of the pop-up.
  static constexpr const char* kUnlockedHeading = "Congratulation";
  static constexpr const char* kUnlockedMessage =
      "You have successfully unlocked the next Mission.";
  static constexpr const char* kRefusedHeading = "Not enough Coins";
  static constexpr const char* kRefusedMessage = "Go to sotre and purchase some Coins.";

  using BaseUI::ButtonClicked;
  // Starts the click sequence for mission `missionNO` (from 1).
  void ButtonClicked(std::int32_t missionNO);
  // The pop-up's close button: the click, then the pop-up hides.
  void Disable_POPUP();

  [[nodiscard]] std::int32_t availableCount() const { return availableMissions; }

  void onCreated() override;
  void onFirstFrame() override;
  void onEnabled() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  void missionChosen(std::int32_t missionNO);
  void lockedMissionTapped(std::int32_t missionNO);
  void refreshLocks();
  void showChoice();
};

}  // namespace quorvale

namespace qv::scene {
template <>
struct RecordFields<quorvale::Missions_Meta> {
  static void describe(RecordBuilder<quorvale::Missions_Meta>& b) {
    b.field("ref_mission", &quorvale::Missions_Meta::ref_mission)
        .field("ref_lockImg", &quorvale::Missions_Meta::ref_lockImg)
        .field("is_Available", &quorvale::Missions_Meta::is_Available)
        .field("price", &quorvale::Missions_Meta::price)
        .field("ref_selected_mark", &quorvale::Missions_Meta::ref_selected_mark);
  }
};
}  // namespace qv::scene
