/*
 * Steps UI_helpingHand frame by frame and reads back the fill image, the percent label and whether
 * the indicator shows. While the indicator is shown, the component adds loading_value to the fill
 * once a frame and writes the percentage; a full fill hides the indicator and empties the image.
 * The functions defusingText and roundHalfToEven are checked on their own with tables of values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "platform/log/log.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "ui/ui_helping_hand.h"
#include "ui_world.h"

namespace quorvale {
namespace {

std::string handScene(float loadingValue, bool shown) {
  return R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Hand", "components": [{"type": "UI_helpingHand", "loading_value": )" +
         std::to_string(loadingValue) + R"(, "helpingHand": "Indicator/Icon",
       "helping_Loader": "Indicator/Loader", "ref_healing": "Indicator/Percent"}],
     "children": [{"name": "Indicator", "shown": )" +
         (shown ? "true" : "false") +
         R"(, "children": [
       {"name": "Icon", "components": [{"type": "Image"}]},
       {"name": "Loader", "components": [{"type": "Image", "fillMethod": "horizontal",
         "fillAmount": 0}]},
       {"name": "Percent", "components": [{"type": "Label", "text": ""}]}]}]}]}]})";
}

class HelpingHand : public ::testing::Test {
 protected:
  void load(float loadingValue, bool shown) {
    menu.load(handScene(loadingValue, shown));
    // Even zero seconds fill one step, since the fill counts frames and not time; with 0.25 the
    // label reads 25 % as soon as load returns.
    menu.frame(0.0f);  // first-frame steps, and a frame step that adds the first fill
  }
  qv::ui::Image& loader() const {
    return menu.component<qv::ui::Image>("/Canvas/Hand/Indicator/Loader");
  }
  std::string percent() const {
    return menu.component<qv::ui::Label>("/Canvas/Hand/Indicator/Percent").text();
  }
  bool indicatorShown() const { return menu.shown("/Canvas/Hand/Indicator"); }

  testing::UiWorld menu;
};

TEST_F(HelpingHand, AQuarterAFrameFillsInFourFramesThenHidesItself) {
  load(0.25f, true);
  EXPECT_EQ(Game_Controller::Instance().ref_UIHelpingHand.get(),
            &menu.component<UI_helpingHand>("/Canvas/Hand"));
  EXPECT_EQ(percent(), "Bomb Defusing : 25 %");
  const char* next[] = {"Bomb Defusing : 50 %", "Bomb Defusing : 75 %"};
  for (const char* text : next) {
    menu.frame();
    EXPECT_EQ(percent(), text);
    EXPECT_TRUE(indicatorShown());
  }
  // The fourth step, counting the one in load, brings the fill to 1.0; this one frame writes the
  // text, hides the indicator and empties the image.
  menu.frame();
  EXPECT_EQ(percent(), "Bomb Defusing : 100 %") << "the label keeps the full text";
  EXPECT_FALSE(indicatorShown()) << "hidden in the frame it filled up";
  EXPECT_EQ(loader().fillAmount(), 0.0f);

  menu.frames(3);
  EXPECT_EQ(loader().fillAmount(), 0.0f) << "a hidden indicator does not fill";
  menu.component<UI_helpingHand>("/Canvas/Hand").show_helpingLoader();
  menu.frame();
  EXPECT_TRUE(indicatorShown());
  EXPECT_EQ(percent(), "Bomb Defusing : 25 %") << "shown again, it starts over";
}

TEST_F(HelpingHand, AFullFillResetsAHiddenIndicatorToo) {
  load(0.25f, false);
  // Set by hand, because a hidden indicator gains no fill of its own; the check for a full image
  // runs even so.
  loader().setFillAmount(1.0f);
  menu.frame();
  EXPECT_EQ(loader().fillAmount(), 0.0f);
  EXPECT_EQ(percent(), "") << "no text while hidden";
}

TEST_F(HelpingHand, ResetHidesAndEmpties) {
  load(0.1f, true);
  // Four steps of 0.1 make about 0.4, well short of full, so it is the reset call that hides and
  // empties.
  menu.frames(3);
  menu.component<UI_helpingHand>("/Canvas/Hand").reset_helpingLoader();
  EXPECT_FALSE(indicatorShown());
  EXPECT_EQ(loader().fillAmount(), 0.0f);
}

TEST(HelpingHandText, PercentagesRoundHalvesToTheEvenNeighbour) {
  struct Row {
    float fill;
    const char* text;
  };
  // Halves go to the even side: 0.125 gives 12.5 and so 12, 0.375 gives 37.5 and so 38. The 0.015f
  // row needs the product rounded to float, which is 1.5 and so 2; in double it stays just under
  // 1.5 and would give 1.
  const Row rows[] = {{0.125f, "Bomb Defusing : 12 %"}, {0.375f, "Bomb Defusing : 38 %"},
                      {0.57f, "Bomb Defusing : 57 %"},  {0.0f, "Bomb Defusing : 0 %"},
                      {1.0f, "Bomb Defusing : 100 %"},  {0.005f, "Bomb Defusing : 0 %"},
                      {0.015f, "Bomb Defusing : 2 %"},  {0.994f, "Bomb Defusing : 99 %"}};
  for (const Row& row : rows) EXPECT_EQ(defusingText(row.fill), row.text) << row.fill;
}

TEST(HelpingHandText, RoundingHalfToEven) {
  struct Row {
    float value;
    std::int32_t rounded;
  };
  const Row rows[] = {{0.5f, 0},   {1.5f, 2},     {2.5f, 2},
                      {12.5f, 12}, {37.5f, 38},   {2.49f, 2},
                      {2.51f, 3},  {-0.5f, 0},    {-1.5f, -2},
                      {-2.6f, -3}, {100.0f, 100}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Row& row : rows) EXPECT_EQ(roundHalfToEven(row.value), row.rounded) << row.value;
  EXPECT_EQ(roundHalfToEven(std::numeric_limits<float>::infinity()), 0);
  // An int32 could hold -2e9, yet both inputs must give the same result, so the lower clamp lies
  // at -2e9 or nearer to zero.
  EXPECT_EQ(roundHalfToEven(-3e9f), roundHalfToEven(-2e9f)) << "clamped, no overflow";
}

TEST(HelpingHandSetUp, AMissingFillImageIsReportedAndTheIndicatorStaysStill) {
  testing::UiWorld menu;
  qv::log::CaptureSink log;
  // The hand has none of its references here. The sink exists before the load, so a message from
  // the load or the first frame is caught too.
  menu.load(R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Hand", "components": [{"type": "UI_helpingHand", "loading_value": 0.5}]}]}]})");
  menu.frames(3);
  EXPECT_TRUE(log.contains("helping_Loader is nothing"));
  EXPECT_FALSE(menu.component<UI_helpingHand>("/Canvas/Hand").enabled());
}

}  // namespace
}  // namespace quorvale
