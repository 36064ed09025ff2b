#pragma once
// The menu process of tests/ui with the selection screens registered, and the pieces of scene
// the selection tests put together: a small garage, and screen 2 with a mission list, a level
// list and a carousel.

#include <string>
#include <vector>

#include "selection/register_selection.h"
#include "ui/ui_world.h"

namespace quorvale::testing {

inline UiWorld makeSelectionWorld() {
  return UiWorld([](qv::scene::TypeRegistry& r) { registerSelectionComponents(r); });
}

inline std::string labelNode(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "Label", "text": "-"}]})";
}
inline std::string plainNode(const std::string& name, bool shown = true) {
  return R"({"name": ")" + name + R"(", "shown": )" + (shown ? "true" : "false") + "}";
}

// A garage under /Canvas/Garage with one vehicle per name: Car<i>/Model and Car<i>/Specs, shown
// only for the first vehicle, as a scene would have them.
inline std::string garageNode(const std::vector<std::string>& names) {
  std::string details;
  std::string cars;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string car = "Car" + std::to_string(i);
    const std::string shown = i == 0 ? "true" : "false";
    details += (i ? ", " : "") + std::string(R"({"ref_car_name": ")") + names[i] +
               R"(", "ref_car_id": )" + std::to_string(i) + R"(, "ref_car_specs": ")" + car +
               R"(/Specs", "model": ")" + car + R"(/Model"})";
    cars += R"(, {"name": ")" + car + R"(", "children": [{"name": "Model", "shown": )" + shown +
            R"(}, {"name": "Specs", "shown": )" + shown + "}]}";
  }
  return R"({"name": "Garage", "components": [{"type": "car_selection_Handler",
      "car_Name": "Name", "gold": 6000, "Buy_Car": "Buy", "play_Btn": "Play",
      "ref_car_selection_reward": "Coins", "Features2": "Features", "Price2": "Price",
      "ref_car_Details": [)" +
         details + R"(], "Buy_Popup": "Popup", "buy_success": "Popup/Success",
      "buy_fail": "Popup/Fail", "Video_Btn": "Video", "Video_Dialouge": "VideoDialog",
      "loadingScreen": "Loading", "rewardTextCar": "Reward"}],
    "children": [)" +
         labelNode("Name") + ", " + labelNode("Coins") + ", " + labelNode("Reward") + ", " +
         plainNode("Buy") + ", " + plainNode("Play") + ", " + plainNode("Features", false) + ", " +
         plainNode("Price") + R"(, {"name": "Popup", "children": [)" + plainNode("Success") + ", " +
         plainNode("Fail") + "]}, " + plainNode("Video") + ", " + plainNode("VideoDialog", false) +
         ", " + plainNode("Loading") + cars + "]}";
}

}  // namespace quorvale::testing

namespace quorvale::testing {

// Screen 2 of a small menu: /Canvas/Screens/S2 holds the mission list (Missions, with pictures
// M<i>, locks MLock<i> and a pop-up), the carousel (Pictures/P<i>) and the level list (Levels,
// with buttons L<i> drawn "normal", locks Lock<i> and rows of three stars Stars<i>/S0..S2, all
// hidden at start). `skipLevel` (from 1)
// names a level whose entry has neither a lock image nor a button.
inline std::string selectionScene(int missions, const std::vector<int>& prices, int levels,
                                  int pictures = 3, int skipLevel = 0) {
  std::string missionEntries;
  std::string missionNodes;
  for (int i = 0; i < missions; ++i) {
    const std::string n = std::to_string(i);
    const int price = i < static_cast<int>(prices.size()) ? prices[i] : 0;
    missionEntries += (i ? ", " : "") + std::string(R"({"ref_mission": "M)") + n +
                      R"(", "ref_lockImg": "MLock)" + n + R"(", "price": )" +
                      std::to_string(price) + "}";
    missionNodes += R"(, {"name": "M)" + n + R"("}, {"name": "MLock)" + n + R"("})";
  }
  std::string levelEntries;
  std::string levelNodes;
  for (int i = 0; i < levels; ++i) {
    const std::string n = std::to_string(i);
    if (i + 1 == skipLevel) {
      levelEntries += (i ? ", " : "") + std::string(R"({"ref_level": "L)") + n +
                      R"(", "ref_lockImg": null, "NormalSprite": "normal",
                          "ClickedSprite": "clicked"})";
      levelNodes += R"(, {"name": "L)" + n + R"(", "components": [{"type": "Image"}]})";
      continue;
    }
    levelEntries += (i ? ", " : "") + std::string(R"({"ref_level": "L)") + n +
                    R"(", "ref_lockImg": "Lock)" + n + R"(", "ref_stars": "Stars)" + n +
                    R"(", "NormalSprite": "normal", "ClickedSprite": "clicked"})";
    levelNodes += R"(, {"name": "L)" + n +
                  R"(", "components": [{"type": "RectTransform"}, {"type": "Image",
                     "sprite": "normal"}, {"type": "Button"}]}, {"name": "Lock)" +
                  n + R"(", "shown": false}, {"name": "Stars)" + n + R"(", "shown": false,
                  "children": [{"name": "S0", "components": [{"type": "Image"}]},
                    {"name": "S1", "components": [{"type": "Image"}]},
                    {"name": "S2", "components": [{"type": "Image"}]}]})";
  }
  std::string pictureRefs;
  std::string pictureNodes;
  for (int i = 0; i < pictures; ++i) {
    const std::string n = std::to_string(i);
    pictureRefs += (i ? ", " : "") + std::string(R"("P)") + n + "\"";
    pictureNodes += (i ? ", " : "") + std::string(R"({"name": "P)") + n + R"(", "shown": false})";
  }
  const std::string screen2 = R"({"name": "S2", "shown": false, "children": [
      {"name": "Missions", "components": [{"type": "Mission_SelectionUI", "ref_popUP": "PopUp",
        "ref_heading": "PopUp/Heading", "ref_msg": "PopUp/Message",
        "ref_total_missions": [)" +
                              missionEntries + R"(]}],
       "children": [{"name": "PopUp", "children": [)" +
                              labelNode("Heading") + ", " + labelNode("Message") + "]}" +
                              missionNodes + R"(]},
      {"name": "Pictures", "components": [{"type": "change_Mission_Sprites",
        "mission_Sprites": [)" +
                              pictureRefs + R"(]}], "children": [)" + pictureNodes + R"(]},
      {"name": "Levels", "components": [{"type": "Level_SelectionUI", "LoadingScreen": "Loading",
        "ref_level_selection_reward": "Coins", "StarSprite": "star", "NoStarSprite": "nostar",
        "ref_total_levels": [)" +
                              levelEntries + R"(]}],
       "children": [)" + labelNode("Coins") +
                              R"(, {"name": "Loading"})" + levelNodes + R"(]}]})";
  return std::string(R"({"nodes": [)") + kServiceNodes + R"(,
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Screens", "components": [{"type": "UIScreens",
        "ref_screens": ["S0", "S1", "S2", "S3"]}], "children": [
        {"name": "S0"}, {"name": "S1", "shown": false}, )" +
         screen2 + R"(,
        {"name": "S3", "shown": false}]}]}]})";
}

}  // namespace quorvale::testing
