/*
 * Builds scenes of overlapping buttons and asks the UI which node lies under a point, which widget
 * would receive a press there and whether a modal dialog swallows it. Candidates are ranked by
 * canvas sortOrder first and by tree order within a canvas. A shown modal blocker overrides that
 * ranking and lets through only hits on itself and its children. The scenes are written as JSON by
 * a small helper, and the tables give points in window pixels.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/modal_blocker.h"
#include "ui_fixture.h"

namespace qv::ui::testing {
namespace {

// Writes one button node as JSON, with x and y relative to its parent. The extra text goes in
// straight after the name, so it has to bring its own leading comma, as in the "shown" case below.
std::string button(const char* name, float x, float y, float w, float h,
                   const std::string& extra = "") {
  return std::string("{\"name\": \"") + name + "\"" + extra + ", \"components\": [" +
         placedAt(x, y, w, h) + ", {\"type\": \"Image\"}, {\"type\": \"Button\"}]}";
}

// Three buttons share the rect at 200, 700, one in each canvas, and three nodes share the one at
// 1200, 200. Nodes at the same place leave only canvas order, tree order and their own settings to
// decide a hit.
class HitOrder : public UiTest {
 protected:
  void SetUp() override {
    // Canvases are listed out of sort order on purpose.
    load(std::string(R"({"nodes": [
      {"name": "Overlay", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [)") +
         button("OverlayButton", 200, 700, 300, 200) + R"(]},
      {"name": "Main", "components": [{"type": "Canvas"}], "children": [)" +
         button("Back", 200, 200, 300, 300) + "," + button("Front", 350, 200, 300, 300) + "," +
         button("Behind", 800, 200, 200, 200) + "," +
         button("Hidden", 800, 200, 200, 200, ", \"shown\": false") + "," +
         button("Under", 1200, 200, 200, 200) + R"(,
        {"name": "Glass", "components": [)" +
         placedAt(1200, 200, 200, 200) + R"(, {"type": "Image", "raycastTarget": false}]},
        {"name": "Caption", "components": [)" +
         placedAt(1200, 200, 200, 200) + R"(, {"type": "Label", "text": "Go"}]},
        {"name": "WithIcon", "components": [)" +
         placedAt(1500, 200, 200, 200) + R"(, {"type": "Button"}], "children": [
          {"name": "Icon", "components": [{"type": "RectTransform", "size": [50, 50]},
                                          {"type": "Image"}]}]},)" +
         button("Covered", 200, 700, 300, 200) + R"(,
        {"name": "OffImage", "components": [)" +
         placedAt(1200, 700, 200, 200) + R"(, {"type": "Image", "enabled": false}]}
      ]},
      {"name": "Underlay", "components": [{"type": "Canvas", "sortOrder": -1}], "children": [)" +
         button("Low", 800, 700, 200, 200) + "," + button("LowCovered", 200, 700, 300, 200) +
         "]}]}");
  }
};

struct HitCase {
  const char* why;
  glm::vec2 point;
  // The two differ when the node that is hit has no pointer target of its own: the press then goes
  // up to a parent that has one.
  const char* topmost;  // null: nothing
  const char* receiver;
};

TEST_F(HitOrder, TopmostShownRaycastTargetWins) {
  // The icon is 50 by 50 in the middle of its button, so it covers 1575 to 1625 by 275 to 325. The
  // point 1600, 300 hits it, while 1520, 220 misses it and lands on the button, which has no image
  // of its own.
  const HitCase cases[] = {
      {"only the back button there", {250, 300}, "/Main/Back", "/Main/Back"},
      {"overlap: the later sibling is on top", {400, 300}, "/Main/Front", "/Main/Front"},
      {"only the front button there", {600, 300}, "/Main/Front", "/Main/Front"},
      {"a hidden button is not hit", {900, 300}, "/Main/Behind", "/Main/Behind"},
      {"raycastTarget false and labels let the press through",
       {1300, 300},
       "/Main/Under",
       "/Main/Under"},
      {"an icon passes the press to its button",
       {1600, 300},
       "/Main/WithIcon/Icon",
       "/Main/WithIcon"},
      {"a bare part of a button without image still takes it",
       {1520, 220},
       "/Main/WithIcon",
       "/Main/WithIcon"},
      {"the higher canvas wins though earlier in the tree",
       {300, 800},
       "/Overlay/OverlayButton",
       "/Overlay/OverlayButton"},
      {"a lower canvas is reached where nothing covers it",
       {900, 800},
       "/Underlay/Low",
       "/Underlay/Low"},
      {"a disabled image is not hit", {1300, 800}, nullptr, nullptr},
      {"right edge is outside (half-open rects)", {500, 250}, "/Main/Front", "/Main/Front"},
      {"empty screen", {1800, 1000}, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const scene::Node* expected = c.topmost ? &node(c.topmost) : nullptr;
    EXPECT_EQ(ui.topmostAt(c.point), expected);
    const PointerTarget* target = ui.targetAt(c.point);
    const scene::Node* got = target ? &target->node() : nullptr;
    EXPECT_EQ(got, c.receiver ? &node(c.receiver) : nullptr);
    // There is no modal in this scene, so being over the UI is the same as having a topmost node.
    EXPECT_EQ(ui.hitTest(c.point).overUi(), c.topmost != nullptr);
  }
}

TEST_F(HitOrder, HitsFollowTheWindowScale) {
  // At 1280x720 everything is two thirds: Back's canvas rect 200..500 is 133..333 pixels.
  ui.setWindowSize({1280, 720});
  // Without scaling, 140 would lie left of Back's edge at 200, so this hit shows that points are
  // window pixels.
  EXPECT_EQ(ui.topmostAt({140, 140}), &node("/Main/Back"));
  EXPECT_EQ(ui.topmostAt({130, 140}), nullptr);
}

// The dialog covers 800 to 1400 by 300 to 700, with Ok inside it at 900, 500. Hud is in a higher
// canvas and Later follows the dialog in the tree, so both would win by order alone.
class ModalBlocking : public UiTest {
 protected:
  void SetUp() override {
    load(std::string(R"({"nodes": [
      {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 3}], "children": [)") +
         button("Hud", 1600, 50, 200, 100) + R"(]},
      {"name": "Menu", "components": [{"type": "Canvas"}], "children": [)" +
         button("Play", 200, 200, 300, 200) + "," + button("BehindOk", 900, 550, 100, 100) +
         R"(,
        {"name": "Dialog", "components": [)" +
         placedAt(800, 300, 600, 400) + R"(, {"type": "Image"}, {"type": "ModalBlocker"}],
         "children": [)" +
         button("Ok", 100, 200, 200, 100) + R"(]},
        {"name": "Later", "components": [)" +
         placedAt(100, 800, 200, 100) + R"(, {"type": "Image"}]}]}]})");
  }
};

struct ModalCase {
  const char* why;
  bool dialogShown;
  glm::vec2 point;
  const char* topmost;
  // A blocked press has no node but names the blocker. That tells it from a press on empty screen,
  // which has neither and may go to whatever is behind the UI.
  bool blocked;
};

TEST_F(ModalBlocking, ADialogSwallowsEveryPressOutsideItself) {
  const ModalCase cases[] = {
      {"a button behind the dialog is blocked", true, {350, 300}, nullptr, true},
      {"the dialog's own button works", true, {1000, 550}, "/Menu/Dialog/Ok", false},
      {"the dialog's bare panel takes the press", true, {1300, 350}, "/Menu/Dialog", false},
      {"a node drawn after the dialog is blocked too", true, {200, 850}, nullptr, true},
      {"so is a higher canvas", true, {1700, 100}, nullptr, true},
      {"empty screen is swallowed", true, {1800, 1000}, nullptr, true},
      {"hidden dialog: the button behind works", false, {350, 300}, "/Menu/Play", false},
      {"hidden dialog: the higher canvas works", false, {1700, 100}, "/Top/Hud", false},
      {"hidden dialog: empty screen is not the UI's", false, {1800, 1000}, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Set for every case, because all of them share one loaded scene.
    node("/Menu/Dialog").setShown(c.dialogShown);
    const HitResult hit = ui.hitTest(c.point);
    EXPECT_EQ(hit.node, c.topmost ? &node(c.topmost) : nullptr);
    EXPECT_EQ(hit.blockedBy, c.blocked ? &node("/Menu/Dialog") : nullptr);
  }
}

TEST_F(ModalBlocking, BlockedButtonsDoNotClickAndReachableSaysSo) {
  auto& play = component<Button>("/Menu/Play");
  int clicks = 0;
  play.addClickListener([&] { ++clicks; });
  tap(centre("/Menu/Play"));
  EXPECT_EQ(clicks, 0);
  // Reachability asks whether a press would get through to the node, while interactability looks
  // at the button alone. A covered button is therefore interactable but not reachable.
  EXPECT_FALSE(ui.reachable(node("/Menu/Play")));
  EXPECT_TRUE(ui.reachable(node("/Menu/Dialog/Ok")));
  EXPECT_TRUE(buttonInteractable(node("/Menu/Play")));  // interactable, only covered

  node("/Menu/Dialog").setShown(false);
  EXPECT_TRUE(ui.reachable(node("/Menu/Play")));
  tap(centre("/Menu/Play"));
  // One click, not two: the tap the dialog swallowed is lost and is not delivered once the dialog
  // goes away.
  EXPECT_EQ(clicks, 1);
}

TEST_F(ModalBlocking, AModalDisabledAsAComponentBlocksNothing) {
  // Only the blocker is turned off and the dialog's panel stays shown. The point is left of the
  // panel, which starts at 800, so nothing is drawn over Play there.
  node("/Menu/Dialog").getComponent<ModalBlocker>()->setEnabled(false);
  EXPECT_EQ(ui.topmostAt({350, 300}), &node("/Menu/Play"));
}

}  // namespace
}  // namespace qv::ui::testing
