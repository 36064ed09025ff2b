/*
 * Tests the slider through pointer frames, calls from code and settings in the scene file. The
 * fixture builds a slider with a fill image and a handle, and its onValueChanged binding appends
 * to the recorder's values. Tests then compare the slider's value with that list, which shows both
 * what was set and how often it was announced. The list grows until a test clears it, so its
 * contents depend on the order of the steps.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/log/log.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace qv::ui::testing {
namespace {

class Sliders : public UiTest {
 protected:
  // Hides the base class's load, hence the qualified call inside. The extra fields are appended
  // after the last slider field, so a non-empty string must begin with a comma. At the fixture's
  // 1920x1080 window the canvas scale is 1, so the slider covers pixels 400 to 1200 across and 500
  // to 580 down.
  void load(const std::string& sliderFields) {
    UiTest::load(std::string(R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Volume", "components": [)") +
                 placedAt(400, 500, 800, 80) + R"(, {"type": "Image"}, {"type": "Slider",
          "fillImage": "Fill", "handle": "Handle",
          "onValueChanged": [{"target": "/Rec", "call": "Recorder.Changed"}])" +
                 sliderFields + R"(}],
        "children": [
          {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [1, 1], "size": [0, 0]},
            {"type": "Image", "fillMethod": "horizontal"}]},
          {"name": "Handle", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5],
            "anchorMax": [0, 0.5], "size": [60, 120]}, {"type": "Image"}]}]}]}]})");
  }
  // Looked up afresh on each call, because a test that reloads its scene would otherwise hold a
  // reference to the old slider.
  Slider& slider() { return component<Slider>("/Canvas/Volume"); }
  // A point at `fraction` of the slider's length, on its centre line.
  glm::vec2 along(float fraction) { return {400.0f + 800.0f * fraction, 540.0f}; }
};

TEST_F(Sliders, DraggingToAQuarterSetsValueFillAndHandle) {
  load("");
  // The slider starts at 0, so pressing at its very start changes nothing and is not recorded.
  // That is why three values are expected below, not four.
  press(along(0.0f));
  move(along(0.1f));
  move(along(0.25f));
  EXPECT_NEAR(slider().value(), 0.25f, 1e-5f);
  EXPECT_NEAR(component<Image>("/Canvas/Volume/Fill").fillAmount(), 0.25f, 1e-5f);
  EXPECT_NEAR(component<RectTransform>("/Canvas/Volume/Handle").anchorMin.x, 0.25f, 1e-5f);
  // The handle is drawn where the value is: centred a quarter along.
  EXPECT_NEAR(centre("/Canvas/Volume/Handle").x, along(0.25f).x, 1e-3f);
  // Dragging past the end holds at the maximum; the handle moving under the finger is fine.
  move(along(1.4f) + glm::vec2(0, 300));
  // The value is already at the maximum, so letting go adds no further notification.
  release(along(1.4f));
  EXPECT_EQ(slider().value(), 1.0f);
  // Stops the test before the indexing below could read past the end of a shorter list.
  ASSERT_EQ(recorder->values.size(), 3u);
  EXPECT_NEAR(recorder->values[0], 0.1f, 1e-5f);
  EXPECT_NEAR(recorder->values[1], 0.25f, 1e-5f);
  EXPECT_EQ(recorder->values[2], 1.0f);
}

TEST_F(Sliders, ATapJumpsAndDirectionFlipsTheAxis) {
  struct Case {
    const char* direction;
    float tappedAt;
    float value;
  };
  // The same tap at pixel 600 is a quarter along from the left, which reads as 1 - 0.25 = 0.75
  // when the direction runs from right to left.
  const Case cases[] = {{"leftToRight", 0.25f, 0.25f}, {"rightToLeft", 0.25f, 0.75f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    // The previous case's scene goes first, so that the path finds the newly loaded slider.
    world.unloadSceneNodes();
    load(std::string(", \"direction\": \"") + c.direction + "\"");
    tap(along(c.tappedAt));
    EXPECT_NEAR(slider().value(), c.value, 1e-5f);
  }
}

TEST_F(Sliders, WholeNumbersNotifyOncePerRealChange) {
  load(R"(, "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 4.4)");
  EXPECT_EQ(slider().value(), 4.0f);  // rounded at load, without a notification
  EXPECT_TRUE(recorder->values.empty());
  press(along(0.26f));  // 2.6 -> 3
  move(along(0.27f));
  move(along(0.28f));
  move(along(0.34f));  // 3.4 -> 3
  move(along(0.36f));  // 3.6 -> 4
  release(along(0.36f));
  // Five pointer positions round to 3, 3, 3, 3 and 4, and a notification is due when the rounded
  // value changes, not when the pointer moves.
  EXPECT_EQ(recorder->values, (std::vector<float>{3.0f, 4.0f}));
  EXPECT_NEAR(component<Image>("/Canvas/Volume/Fill").fillAmount(), 0.4f, 1e-5f);
}

// The steps share one slider and each starts from the value the last one left, so their order
// matters. After the range becomes 0 to 1, the value -1 is raised to 0; the reversed range 8 to 2
// then becomes 2 to 8 and raises 0 to 2. In that range a normalised 0.5 is 2 + 6 * 0.5 = 5.
TEST_F(Sliders, ValuesFromCode) {
  load(R"(, "minValue": -5, "maxValue": 5)");
  struct Step {
    const char* what;
    std::function<void(Slider&)> act;
    float value;
    std::vector<float> notified;  // since the step before
  };
  const Step steps[] = {
      {"setValue notifies", [](Slider& s) { s.setValue(2.5f); }, 2.5f, {2.5f}},
      {"the same value again is no change", [](Slider& s) { s.setValue(2.5f); }, 2.5f, {}},
      {"clamped to the maximum", [](Slider& s) { s.setValue(80.0f); }, 5.0f, {5.0f}},
      {"still the maximum", [](Slider& s) { s.setValue(6.0f); }, 5.0f, {}},
      {"without notify", [](Slider& s) { s.setValueWithoutNotify(-1.0f); }, -1.0f, {}},
      {"NaN is refused",
       [](Slider& s) { s.setValue(std::numeric_limits<float>::quiet_NaN()); },
       -1.0f,
       {}},
      {"a narrower range re-clamps and notifies",
       [](Slider& s) { s.setRange(0.0f, 1.0f); },
       0.0f,
       {0.0f}},
      {"a reversed range is swapped", [](Slider& s) { s.setRange(8.0f, 2.0f); }, 2.0f, {2.0f}},
      {"normalised", [](Slider& s) { s.setNormalizedValue(0.5f); }, 5.0f, {5.0f}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    // Clearing before each step leaves just that step's notifications to compare.
    recorder->values.clear();
    step.act(slider());
    EXPECT_EQ(slider().value(), step.value);
    EXPECT_EQ(recorder->values, step.notified);
  }
}

TEST_F(Sliders, NotInteractableIgnoresPointers) {
  load(R"(, "interactable": false, "value": 0.5)");
  tap(along(0.9f));
  EXPECT_EQ(slider().value(), 0.5f);
  EXPECT_TRUE(recorder->values.empty());
}

TEST_F(Sliders, ABrokenRangeInTheSceneFileFallsBack) {
  // The sink has to exist before loading, since the warning is logged while the scene is read.
  qv::log::CaptureSink log;
  load(R"(, "minValue": 3, "maxValue": 1, "value": 7)");
  EXPECT_TRUE(log.contains("bad range"));
  // Unlike setRange, which swaps reversed limits, loading drops them and uses 0 to 1; the value 7
  // is then clamped to 1.
  EXPECT_EQ(slider().minValue(), 0.0f);
  EXPECT_EQ(slider().maxValue(), 1.0f);
  EXPECT_EQ(slider().value(), 1.0f);
}

}  // namespace
}  // namespace qv::ui::testing
