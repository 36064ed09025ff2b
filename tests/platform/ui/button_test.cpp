/*
 * Drives buttons and a recording pedal through whole frames of pointer input and checks which
 * events and clicks come out. A press captures its pointer for the widget it started on, and later
 * frames move, release or cancel that pointer. Button clicks travel through the scene's onClick
 * entries to the fixture's recorder, which stores the button's name, while the pedal keeps its own
 * list of events. A pointer has to be reported in every frame of a press, because leaving it out
 * cancels the press.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "ui_fixture.h"

namespace qv::ui::testing {
namespace {

// A widget like the vehicle pad's pedal: remembers every pointer event it was given.
class Pedal : public PointerTarget {
 public:
  std::vector<std::string> events;
  // Accepts every press, so the drags, lifts and cancels that follow are recorded too. The pointer
  // id goes into each entry to tell fingers apart.
  bool onPointerDown(const PointerEvent& e) override {
    events.push_back("down " + std::to_string(e.id));
    return true;
  }
  void onPointerDrag(const PointerEvent& e) override {
    events.push_back("drag " + std::to_string(e.id));
  }
  void onPointerUp(const PointerEvent& e) override {
    events.push_back("up " + std::to_string(e.id) + (e.inside ? " inside" : " outside"));
  }
  void onPointerCancel(PointerId id) override { events.push_back("cancel " + std::to_string(id)); }
};

class Buttons : public UiTest {
 protected:
  void SetUp() override {
    // Registered before loading, because the scene below creates a component by this type name.
    // The Dialog starts hidden so that its blocker does not swallow the presses of the other
    // tests.
    registry.add<Pedal>("Pedal");
    load(std::string(R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Play", "components": [)") +
         placedAt(100, 100, 300, 150) + R"(, {"type": "Image", "color": "#ff8000"},
          {"type": "Button", "normalColor": "#ffffff", "pressedColor": "#808080",
           "disabledColor": "#40404080",
           "onClick": [{"target": "/Rec", "call": "Recorder.Clicked", "arg": "Play"}]}]},
        {"name": "Quit", "components": [)" +
         placedAt(500, 100, 300, 150) + R"(, {"type": "Image"},
          {"type": "Button",
           "onClick": [{"target": "/Rec", "call": "Recorder.Clicked", "arg": "Quit"}]}]},
        {"name": "Gas", "components": [)" +
         placedAt(1500, 700, 300, 300) + R"(, {"type": "Image"}, {"type": "Pedal"}]},
        {"name": "Dialog", "shown": false, "components": [)" +
         placedAt(0, 0, 10, 10) + R"(, {"type": "ModalBlocker"}]}
      ]}]})");
    play = centre("/Canvas/Play");
    quit = centre("/Canvas/Quit");
  }
  Pedal& pedal() { return component<Pedal>("/Canvas/Gas"); }
  Color playTint() { return component<Image>("/Canvas/Play").tint(); }

  // Centres of the two buttons, filled in SetUp once the scene is loaded: 250, 175 for Play and
  // 650, 175 for Quit.
  glm::vec2 play{0.0f};
  glm::vec2 quit{0.0f};
};

using Clicks = std::vector<std::string>;

TEST_F(Buttons, ClickNeedsPressAndReleaseInside) {
  struct Case {
    const char* why;
    std::vector<glm::vec2> path;  // press at the first, move through, release at the last
    Clicks clicks;
  };
  const Case cases[] = {
      {"tap", {play, play}, {"Play"}},
      {"a small slide still clicks",
       {play, play + glm::vec2(6, -4), play + glm::vec2(9, 3)},
       {"Play"}},
      {"slide out and back in", {play, {50, 50}, play}, {"Play"}},
      {"release outside", {play, {50, 50}}, {}},
      {"release over another button: capture keeps it with the first", {play, quit}, {}},
      {"press outside, release inside", {{50, 50}, play}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The scene and its recorder serve all the cases, so clicks of the previous case have to go
    // first.
    recorder->clicks.clear();
    press(c.path.front());
    // Only the points between the first and the last are moves. A path of two has none, so in
    // "release outside" the pointer first appears at 50, 50 in the releasing frame, and that
    // position alone has to decide against a click.
    for (std::size_t i = 1; i + 1 < c.path.size(); ++i) move(c.path[i]);
    release(c.path.back());
    EXPECT_EQ(recorder->clicks, c.clicks);
    EXPECT_FALSE(ui.capturing(0));
  }
}

TEST_F(Buttons, QuickTapWithBothEdgesInOneFrameClicks) {
  // The three flags are pressed this frame, held, and released this frame. Here both edges arrive
  // together and the pointer is not held, as with a tap shorter than a frame.
  frame({{0, play, true, false, true}});
  EXPECT_EQ(recorder->clicks, Clicks{"Play"});
}

TEST_F(Buttons, PressedColourWhileHeldOverTheButton) {
  EXPECT_EQ(playTint(), Color::white());
  press(play);
  EXPECT_TRUE(component<Button>("/Canvas/Play").pressed());
  EXPECT_EQ(playTint(), *parseHexColor("#808080"));
  // The pointer is still captured here. Only the pressed look follows whether it is over the
  // button, which is why sliding back in darkens it again.
  move({50, 50});
  EXPECT_EQ(playTint(), Color::white());
  move(play);
  EXPECT_EQ(playTint(), *parseHexColor("#808080"));
  release(play);
  EXPECT_EQ(playTint(), Color::white());
  // The tint multiplies the authored colour in the draw list.
  const auto* item = itemOf<RectItem>(draw(), node("/Canvas/Play"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->color, *parseHexColor("#ff8000"));
}

TEST_F(Buttons, CaptureKeepsOtherButtonsOutOfAPress) {
  press(play);
  move(quit);
  EXPECT_FALSE(component<Button>("/Canvas/Quit").pressed());
  // Play still owns the pointer but it is not over Play, so neither button looks pressed.
  EXPECT_FALSE(component<Button>("/Canvas/Play").pressed());
  release(quit);
  EXPECT_TRUE(recorder->clicks.empty());
}

TEST_F(Buttons, NotInteractableDoesNothingAndShowsDisabledColour) {
  auto& button = component<Button>("/Canvas/Play");
  button.setInteractable(false);
  EXPECT_FALSE(buttonInteractable(node("/Canvas/Play")));
  // Read with no frame in between, so the setter itself has to update the tint.
  EXPECT_EQ(playTint(), *parseHexColor("#40404080"));
  tap(play);
  EXPECT_TRUE(recorder->clicks.empty());
  EXPECT_FALSE(button.click());
  // Taken away in the middle of a press: no click on release, even after turning back on.
  button.setInteractable(true);
  press(play);
  // Both calls fall between two frames, so the release finds a button that is interactable again.
  // The press has to be dropped when the flag goes off, or this would click.
  button.setInteractable(false);
  button.setInteractable(true);
  release(play);
  EXPECT_TRUE(recorder->clicks.empty());
  tap(play);
  EXPECT_EQ(recorder->clicks, Clicks{"Play"});
}

TEST_F(Buttons, HiddenOrDisabledButtonsDoNothing) {
  node("/Canvas/Play").setShown(false);
  EXPECT_FALSE(buttonInteractable(node("/Canvas/Play")));
  tap(play);
  EXPECT_TRUE(recorder->clicks.empty());
  node("/Canvas/Play").setShown(true);

  // Hidden while held: the press is cancelled and the lift does not click.
  press(play);
  node("/Canvas/Play").setShown(false);
  // Unlike the interactable flag above, hiding is given a frame in which the held pointer meets
  // the hidden button. Showing the button again must not revive that press.
  frame({{0, play, false, true, false}});
  node("/Canvas/Play").setShown(true);
  release(play);
  EXPECT_TRUE(recorder->clicks.empty());

  component<Button>("/Canvas/Play").setEnabled(false);
  tap(play);
  EXPECT_TRUE(recorder->clicks.empty());
  // A disabled component leaves the image with a neutral tint, not with the disabledColor that a
  // button merely not interactable shows.
  EXPECT_EQ(playTint(), Color::white());
}

TEST_F(Buttons, APointerTheAppStopsReportingIsCancelled) {
  const glm::vec2 gas = centre("/Canvas/Gas");
  press(gas, 3);
  // An empty frame reports no pointers, so pointer 3 is cancelled. The release after it finds no
  // capture and adds no "up" entry.
  frame({});
  release(gas, 3);
  EXPECT_EQ(pedal().events, (std::vector<std::string>{"down 3", "cancel 3"}));

  press(play);
  ui.cancelPointers();
  release(play);
  EXPECT_TRUE(recorder->clicks.empty());

  // A broken position counts as not reported.
  press(play);
  move({std::nanf(""), 10});
  release(play);
  EXPECT_TRUE(recorder->clicks.empty());
}

TEST_F(Buttons, ADialogOpeningDuringAPressCancelsIt) {
  const glm::vec2 gas = centre("/Canvas/Gas");
  press(play);
  press(gas, 1);
  node("/Canvas/Dialog").setShown(true);
  // Finger 0 lifts and finger 1 holds in the very frame that first sees the dialog. Cancelling has
  // to come before the lift is handled, or Play would click. The dialog is only 10 by 10 in the
  // corner, so covering the widgets plays no part.
  frame({{0, play, false, false, true}, {1, gas, false, true, false}});
  EXPECT_TRUE(recorder->clicks.empty());
  EXPECT_EQ(pedal().events, (std::vector<std::string>{"down 1", "cancel 1"}));
  EXPECT_FALSE(ui.capturing(1));
}

TEST_F(Buttons, TwoFingersOnTwoWidgetsAtOnce) {
  const glm::vec2 gas = centre("/Canvas/Gas");
  // Finger 1 holds the pedal while finger 2 taps a button and finger 1 slides.
  frame({{1, gas, true, true, false}});
  // Finger 1 has not moved since the last frame, so the pedal gets no drag for this report. The 20
  // pixel slide in the next frame makes the single "drag 1" expected below.
  frame({{1, gas, false, true, false}, {2, play, true, true, false}});
  frame({{1, gas + glm::vec2(20, 0), false, true, false}, {2, play, false, false, true}});
  EXPECT_EQ(recorder->clicks, Clicks{"Play"});
  EXPECT_TRUE(ui.capturing(1));
  EXPECT_FALSE(ui.capturing(2));
  frame({{1, gas + glm::vec2(20, 0), false, false, true}});
  EXPECT_EQ(pedal().events, (std::vector<std::string>{"down 1", "drag 1", "up 1 inside"}));

  // Two fingers on the same button: it stays pressed until the last one lets go.
  auto& button = component<Button>("/Canvas/Play");
  frame({{1, play, true, true, false}, {2, play + glm::vec2(10, 10), true, true, false}});
  // Finger 1 lifts outside and gives no click, and finger 2 keeps the button pressed. Its lift
  // inside then adds one click to the one from the first half of the test.
  frame({{1, {50, 50}, false, false, true}, {2, play, false, true, false}});
  EXPECT_TRUE(button.pressed());
  frame({{2, play, false, false, true}});
  EXPECT_FALSE(button.pressed());
  EXPECT_EQ(recorder->clicks, (Clicks{"Play", "Play"}));
}

TEST_F(Buttons, ClickListenersAndTheClickOperation) {
  int heard = 0;
  auto& button = component<Button>("/Canvas/Quit");
  // The listener captures a local by reference, so no click may reach this button after the test
  // body ends.
  button.addClickListener([&] { ++heard; });
  tap(quit);
  std::string error;
  // Calling the operation by name has to do all that a tap does: run the listener and fire the
  // scene's onClick. Hence two of each.
  ASSERT_TRUE(registry.invoke(button, "Click", {}, &error)) << error;
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(recorder->clicks, (Clicks{"Quit", "Quit"}));
}

}  // namespace
}  // namespace qv::ui::testing
