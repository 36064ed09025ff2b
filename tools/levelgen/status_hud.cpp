/*
 * Builds the status HUD as one JSON node with four children: the health bar, the repair kit
 * button, the hint and the hidden wrecked banner. The small helpers produce the component objects
 * that the children share. The root's UIController holds the references that tie the children to
 * the gameplay HUD's panels, and the buttons call back into that controller through /StatusHud.
 * The node therefore has to stay at the scene root under that name, beside a node called HUD.
 */
#include "levelgen/status_hud.h"

namespace qv::levelgen {
namespace {

using nlohmann::ordered_json;

// Anchors and pivot all sit at (0, 0), so the position is the distance between that corner of the
// rectangle and the same corner of its parent. The health bar at (40, 470), 320 by 80, thus covers
// x 40 to 360 and y 470 to 550. The kit button starts 20 further on, at x 380, and also ends at y
// 550.
ordered_json rect(ordered_json position, ordered_json size) {
  return {{"type", "RectTransform"}, {"anchorMin", {0, 0}},  {"anchorMax", {0, 0}},
          {"pivot", {0, 0}},         {"position", position}, {"size", size}};
}

// Anchors stretched from (0, 0) to (1, 1) with no extra size make the rectangle as large as its
// parent, whatever size that has.
ordered_json fill() {
  return {
      {"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}};
}

// Left-aligned by default and kept on one line, so a long text runs on instead of breaking.
ordered_json label(const char* text, int size, const char* colour) {
  return {{"type", "Label"},  {"text", text},
          {"fontSize", size}, {"bold", true},
          {"color", colour},  {"alignment", "left"},
          {"wrap", false},    {"shadow", {{"color", "#00000090"}, {"offset", {3, 3}}}}};
}

// Works on its own copy and replaces the alignment that label() has already set, so it must wrap a
// finished label.
ordered_json centred(ordered_json label) {
  label["alignment"] = "center";
  return label;
}

// The target is fixed to this HUD, which is why the wrecked banner spells out its call to /HUD
// itself. The arg key appears only when an argument is given, as for the hint's "Skip".
ordered_json call(const char* operation, const char* arg = nullptr) {
  ordered_json c{{"target", "/StatusHud"}, {"call", operation}};
  if (arg != nullptr) c["arg"] = arg;
  return c;
}

}  // namespace

ordered_json statusHudNode() {
  // Caption and track cling to opposite edges of the 80 high box, each 36 high, which leaves 8
  // between them. The fill's size of -10 is taken off the stretched track, so the full bar is 310
  // by 26 inside 320 by 36. The controller finds the fill by the path Health/Track/Fill, so these
  // three names are part of the wiring.
  ordered_json health{
      {"name", "Health"},
      {"components", ordered_json::array({rect({40, 470}, {320, 80})})},
      {"children",
       ordered_json::array(
           {{{"name", "Caption"},
             {"components", ordered_json::array({{{"type", "RectTransform"},
                                                  {"anchorMin", {0, 0}},
                                                  {"anchorMax", {1, 0}},
                                                  {"pivot", {0.5, 0}},
                                                  {"size", {0, 36}}},
                                                 label("HEALTH", 28, "#a8c4e0")})}},
            {{"name", "Track"},
             {"components",
              ordered_json::array(
                  {{{"type", "RectTransform"},
                    {"anchorMin", {0, 1}},
                    {"anchorMax", {1, 1}},
                    {"pivot", {0.5, 1}},
                    {"size", {0, 36}}},
                   {{"type", "Image"}, {"sprite", "bar_back"}, {"raycastTarget", false}}})},
             {"children",
              ordered_json::array(
                  {{{"name", "Fill"},
                    {"components", ordered_json::array({{{"type", "RectTransform"},
                                                         {"anchorMin", {0, 0}},
                                                         {"anchorMax", {1, 1}},
                                                         {"size", {-10, -10}}},
                                                        {{"type", "Image"},
                                                         {"sprite", "bar_fill_green"},
                                                         {"raycastTarget", false},
                                                         {"fillMethod", "horizontal"}}})}}})}}})}};
  // The icon covers the whole button and turns raycastTarget off, so a press goes to the button's
  // own image. The count is a 40 by 40 box at (78, 76), which ends at (118, 116) and so stays
  // inside the 120 by 120 button.
  ordered_json kit{
      {"name", "Kit"},
      {"components",
       ordered_json::array(
           {rect({380, 430}, {120, 120}),
            {{"type", "Image"}, {"sprite", "button_round"}},
            {{"type", "Button"},
             {"pressedColor", "#c8c8c8"},
             {"onClick", ordered_json::array({call("UIController.consume_Health")})}}})},
      {"children",
       ordered_json::array({{{"name", "Icon"},
                             {"components", ordered_json::array({fill(),
                                                                 {{"type", "Image"},
                                                                  {"sprite", "icon_gear"},
                                                                  {"raycastTarget", false}}})}},
                            {{"name", "Count"},
                             {"components", ordered_json::array({rect({78, 76}, {40, 40}),
                                                                 label("1", 30, "#ffd84a")})}}})}};
  // The hint is a button too: pressing it sends "Skip" to the controller, which also holds this
  // node as ref_skip.
  ordered_json hint{
      {"name", "Hint"},
      {"components",
       ordered_json::array(
           {rect({40, 184}, {280, 70}),
            {{"type", "Image"}, {"sprite", "pill_dark"}},
            {{"type", "Button"},
             {"onClick", ordered_json::array({call("UIController.ButtonClicked", "Skip")})}}})},
      {"children",
       ordered_json::array(
           {{{"name", "Text"},
             {"components",
              ordered_json::array({fill(), centred(label("TAP KIT TO MEND", 22, "#ffffff"))})}}})}};
  // A wrecked car is a failed level: the banner passes the report on to the level's own flow,
  // which shows its level-failed panel and freezes the game.
  ordered_json wrecked{
      {"name", "Wrecked"},
      {"shown", false},
      {"components", ordered_json::array(
                         {{{"type", "RectTransform"},
                           {"anchorMin", {0.5, 0.5}},
                           {"anchorMax", {0.5, 0.5}},
                           {"pivot", {0.5, 0.5}},
                           {"position", {0, 220}},
                           {"size", {760, 120}}},
                          {{"type", "Image"}, {"sprite", "pill_dark"}, {"raycastTarget", false}},
                          {{"type", "ShownEvents"},
                           {"onShown", ordered_json::array(
                                           {{{"target", "/HUD"},
                                             {"call", "GamePlayCanvasPanel.VehicleWrecked"}}})}}})},
      {"children",
       ordered_json::array(
           {{{"name", "Text"},
             {"components",
              ordered_json::array({fill(), centred(label("VEHICLE WRECKED", 56, "#ff5a4a"))})}}})}};
  // References with a leading slash are paths from the scene root and lead into the gameplay HUD;
  // those without one name this node's own children. ref_gameStatusPanel mixes the two: pause and
  // complete belong to /HUD, the wrecked banner is local. Renaming a child means changing its
  // reference here as well.
  return {{"name", "StatusHud"},
          {"components", ordered_json::array(
                             {{{"type", "Canvas"}},
                              {{"type", "UIController"},
                               {"Remaining_Time", "/HUD/TopBar/TimeBar/Seconds"},
                               {"ref_skip", "Hint"},
                               {"ref_LoadingScreen", "/HUD/Loading"},
                               {"ref_gameStatusPanel", {"/HUD/Pause", "/HUD/Complete", "Wrecked"}},
                               {"ref_HealthBar", "Health/Track/Fill"},
                               {"ref_availble_HealthTEXT", "Kit/Count"},
                               {"ref_basicUI", {"Health", "Kit"}}}})},
          {"children", ordered_json::array({health, kit, hint, wrecked})}};
}

}  // namespace qv::levelgen
