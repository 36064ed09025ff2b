// The animal panel's locks and highlight, and the garage stand's turn rate.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "core/saved_state_keys.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "selection/animal_selection_handler.h"
#include "selection_world.h"

namespace quorvale {
namespace {

using testing::makeSelectionWorld;
using testing::UiWorld;

// Row i of the details belongs to the thumbnail with the same number, and the panel starts hidden
// so that show() decides when it comes up.
const char* kPanel = R"({"nodes": [{"name": "Panel", "shown": false, "components": [
    {"type": "Animal_Selection_Handler", "animal_name": "Name", "animal_Image": "Picture",
     "Next_Btn": "Next", "ref_Animals_Details": [
       {"ref_animal_name": "Fox", "ref_animal_sprite": "fox", "ref_animal_image": "T0"},
       {"ref_animal_name": "Owl", "ref_animal_sprite": "owl", "ref_animal_image": "T1"},
       {"ref_animal_name": "Cat", "ref_animal_sprite": "cat", "ref_animal_image": "T2"}]}],
    "children": [{"name": "Name", "components": [{"type": "Label"}]},
      {"name": "Picture", "components": [{"type": "Image"}]}, {"name": "Next"},
      {"name": "T0", "components": [{"type": "Image"}]},
      {"name": "T1", "components": [{"type": "Image"}]},
      {"name": "T2", "components": [{"type": "Image"}]}]}]})";

class AnimalPanelTest : public ::testing::Test {
 protected:
  // The panel is loaded hidden and shown afterwards; a test that needs stored progress has to
  // write it before calling this.
  void show() {
    w.load(kPanel, "Animals");
    w.node("/Panel").setShown(true);
  }
  Animal_Selection_Handler& panel() { return w.component<Animal_Selection_Handler>("/Panel"); }
  // "w", "b" or "g" for each thumbnail.
  std::string colours() {
    std::string out;
    for (int i = 0; i < 3; ++i) {
      const qv::Color c = w.component<qv::ui::Image>("/Panel/T" + std::to_string(i)).color;
      // A colour outside the three gives '?', which matches none of the expected strings, so an
      // unexpected tint fails the test rather than passing as something else.
      out += c == Animal_Selection_Handler::kOpen          ? 'w'
             : c == Animal_Selection_Handler::kLocked      ? 'b'
             : c == Animal_Selection_Handler::kHighlighted ? 'g'
                                                           : '?';
    }
    return out;
  }
  std::string picture() { return w.component<qv::ui::Image>("/Panel/Picture").sprite.name; }

  UiWorld w = makeSelectionWorld();
};

TEST_F(AnimalPanelTest, OnlyTheFirstAnimalIsOpenWhenNothingIsStored) {
  show();
  // The first is open and highlighted, and the other two are locked.
  EXPECT_EQ(colours(), "gbb");
  EXPECT_TRUE(w.shown("/Panel/Next"));
  EXPECT_EQ(picture(), "fox");
  // A locked animal can still be looked at: picture and name change, and the Next button goes
  // away.
  panel().Click_Animal(2);
  EXPECT_EQ(picture(), "cat");
  EXPECT_FALSE(w.shown("/Panel/Next"));
  EXPECT_EQ(colours(), "wbg");  // the highlight follows the tap
  EXPECT_EQ(w.component<qv::ui::Label>("/Panel/Name").text(), "Cat");
  panel().Click_Animal(0);
  EXPECT_TRUE(w.shown("/Panel/Next"));
  EXPECT_EQ(colours(), "gbb");
}

TEST_F(AnimalPanelTest, EveryAnimalIsOpenWhenTheStoreSaysSo) {
  w.game.prefs->setInt(keys::missionLevelsKey(1), 3);
  show();
  // The order ends on 0, which is why the final colours are the highlight first and then two open
  // ones.
  for (int i : {1, 2, 0}) {
    panel().Click_Animal(i);
    EXPECT_TRUE(w.shown("/Panel/Next")) << i;
  }
  EXPECT_EQ(colours(), "gww");
}

TEST_F(AnimalPanelTest, AThumbnailOutsideTheListChangesNothing) {
  show();
  // With three animals the valid numbers are 0 to 2, and 5 must not disturb the current highlight.
  panel().Click_Animal(5);
  EXPECT_EQ(picture(), "fox");
  EXPECT_EQ(panel().highlighted(), 0);
}

// The expected degrees are frames x frameSeconds x 20: 40 frames of 0.05 s are 2 s and give 40
// degrees.
struct TurnCase {
  float frameSeconds;
  int frames;
  float degrees;
};

class CarRotationTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(CarRotationTest, TurnsTwentyDegreesASecondWhateverTheFrameRate) {
  UiWorld w = makeSelectionWorld();
  w.load(R"({"nodes": [{"name": "Stand", "rotation": [0, 30, 0],
      "components": [{"type": "Car_Rotation"}]}]})",
         "Stand");
  w.frames(GetParam().frames, GetParam().frameSeconds);
  const glm::vec3 forward = w.node("/Stand").forward();
  // Turning +Z by an angle about +Y gives (sin, 0, cos), so atan2(x, z) reads the angle back. The
  // result wraps at 180 degrees; the cases end at 50 and 70.
  const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
  const float expected = 30.0f + GetParam().degrees;
  EXPECT_NEAR(yaw, expected, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Rates, CarRotationTest,
                         ::testing::Values(TurnCase{1.0f / 60.0f, 60, 20.0f},
                                           TurnCase{1.0f / 30.0f, 30, 20.0f},
                                           TurnCase{0.05f, 40, 40.0f}));

}  // namespace
}  // namespace quorvale
