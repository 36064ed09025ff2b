/*
 * Draws the built-in icons through the normal sprite path and judges the resulting pixels. General
 * rules on ink, margins and uniqueness run over the list the library reports, so a new icon is
 * covered as soon as it is listed. A separate list of expected names catches an icon that
 * disappears, and a table of probe points checks that chosen icons have their telling details in
 * the right place.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "platform/raster/icons.h"
#include "platform/raster/raster_error.h"
#include "platform/raster/sprite_rasterizer.h"
#include "raster_test_support.h"

namespace qv::raster {
namespace {

Image icon(const std::string& name, int size) {
  return rasterizeSprite(singleLayerSprite(IconShape{name}), size, size);
}

// Counts pixels that are at least about half opaque, so soft edges do not make a thin icon look
// fuller than it is.
int covered(const Image& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) n += img.at(x, y).a > 127 ? 1 : 0;
  }
  return n;
}

class EveryIcon : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryIcon, DrawsInsideItsBoxAtLargeAndSmallSizes) {
  const Image large = icon(GetParam(), 64);
  const Image small = icon(GetParam(), 16);
  // Icons are glyph-like: a good part of the box is ink, but not all of it.
  EXPECT_GT(covered(large), 64 * 64 / 10);
  // In whole numbers the 64 px icon must have more than 409 and fewer than 3072 of its 4096 pixels
  // inked, and the 16 px one more than 21 of 256. The small size gets the lower share.
  EXPECT_LT(covered(large), 64 * 64 * 3 / 4);
  EXPECT_GT(covered(small), 16 * 16 / 12);
  // Nothing touches the outermost pixels, so icons never look clipped on a button.
  for (int i = 0; i < 64; ++i) {
    // Alpha has to be exactly 0, so even a faint antialiased edge in the outer pixel row fails. At
    // 64 px this keeps a margin of at least 1/64 of the box.
    ASSERT_EQ(large.at(i, 0).a, 0) << "top edge at " << i;
    ASSERT_EQ(large.at(i, 63).a, 0) << "bottom edge at " << i;
    ASSERT_EQ(large.at(0, i).a, 0) << "left edge at " << i;
    ASSERT_EQ(large.at(63, i).a, 0) << "right edge at " << i;
  }
}

// The icon name is used directly as the test name, and GoogleTest accepts only letters, digits and
// underscores there, so icon names have to keep to those.
INSTANTIATE_TEST_SUITE_P(BuiltIn, EveryIcon, ::testing::ValuesIn(builtInIconNames()),
                         [](const auto& tc) { return tc.param; });

// Written out by hand because the tests driven by the library's own list would simply run fewer
// cases if an icon were dropped. Lookup is case-sensitive, and an unknown name throws instead of
// giving an empty icon.
TEST(Icons, TheGameSetIsComplete) {
  for (const char* name : {"arrow_left", "arrow_right",    "arrow_up", "arrow_down", "gear",
                           "speaker",    "speaker_off",    "note",     "note_off",   "pause",
                           "play",       "lock",           "unlock",   "coin",       "star",
                           "car",        "home",           "restart",  "close",      "check",
                           "camera",     "steering_wheel", "hand"}) {
    EXPECT_TRUE(hasIcon(name)) << name;
  }
  EXPECT_FALSE(hasIcon("Gear"));
  EXPECT_THROW(iconParts("rocket"), RasterError);
}

TEST(Icons, NoTwoIconsLookTheSame) {
  std::set<std::vector<std::uint8_t>> seen;
  for (const std::string& name : builtInIconNames()) {
    // The set holds the full pixel data, and insert reports false when the same bytes are already
    // there. Only exact copies are caught; icons that differ in a single byte count as different.
    EXPECT_TRUE(seen.insert(icon(name, 24).bytes()).second) << name << " duplicates another icon";
  }
}

// A probe point given as fractions of the image, u to the right and v downwards. The text in what
// serves both as the failure message and as part of the test name.
struct FeatureCase {
  const char* icon;
  float u, v;
  bool inked;
  const char* what;
};

void PrintTo(const FeatureCase& c, std::ostream* os) {
  *os << c.icon << " " << c.what;
}

class IconFeatures : public ::testing::TestWithParam<FeatureCase> {};

TEST_P(IconFeatures, AreWhereTheyBelong) {
  const FeatureCase& c = GetParam();
  // Expects full or zero alpha with nothing between, so a probe must be placed well clear of any
  // antialiased edge.
  const int alpha = testing::pixelAt(icon(c.icon, 100), c.u, c.v).a;
  if (c.inked) {
    EXPECT_EQ(alpha, 255) << c.icon << ": " << c.what;
  } else {
    EXPECT_EQ(alpha, 0) << c.icon << ": " << c.what;
  }
}

// Some probes work as pairs: speaker and speaker_off are read at the same point, 0.745 across and
// 0.5 down, and must give opposite answers. Moving one means moving the other.
INSTANTIATE_TEST_SUITE_P(
    Table, IconFeatures,
    ::testing::Values(FeatureCase{"arrow_right", 0.8f, 0.5f, true, "tip points right"},
                      FeatureCase{"arrow_right", 0.2f, 0.3f, false, "no head on the left"},
                      FeatureCase{"arrow_left", 0.2f, 0.5f, true, "tip points left"},
                      FeatureCase{"arrow_up", 0.5f, 0.2f, true, "tip points up"},
                      FeatureCase{"arrow_down", 0.5f, 0.8f, true, "tip points down"},
                      FeatureCase{"gear", 0.5f, 0.5f, false, "axle hole"},
                      FeatureCase{"gear", 0.5f, 0.1f, true, "top tooth"},
                      FeatureCase{"lock", 0.5f, 0.61f, false, "key hole"},
                      FeatureCase{"lock", 0.33f, 0.45f, true, "shackle leg reaches the body"},
                      FeatureCase{"unlock", 0.67f, 0.4f, false, "shackle open on the right"},
                      FeatureCase{"coin", 0.5f, 0.5f, false, "engraved star"},
                      FeatureCase{"coin", 0.5f, 0.12f, true, "rim"},
                      FeatureCase{"play", 0.4f, 0.5f, true, "triangle body"},
                      FeatureCase{"play", 0.8f, 0.2f, false, "beside the tip"},
                      FeatureCase{"pause", 0.5f, 0.5f, false, "gap between bars"},
                      FeatureCase{"close", 0.5f, 0.5f, true, "crossing"},
                      FeatureCase{"close", 0.5f, 0.25f, false, "between the arms"},
                      FeatureCase{"steering_wheel", 0.5f, 0.15f, true, "rim"},
                      FeatureCase{"steering_wheel", 0.35f, 0.3f, false, "opening above the spokes"},
                      FeatureCase{"home", 0.5f, 0.75f, false, "door"},
                      FeatureCase{"car", 0.27f, 0.72f, true, "wheel"},
                      FeatureCase{"car", 0.45f, 0.39f, false, "window"},
                      FeatureCase{"camera", 0.5f, 0.44f, false, "gap around the lens"},
                      FeatureCase{"speaker_off", 0.745f, 0.5f, true, "cross"},
                      FeatureCase{"speaker", 0.745f, 0.5f, false, "between the waves"},
                      FeatureCase{"note_off", 0.5f, 0.5f, true, "slash"},
                      FeatureCase{"star", 0.5f, 0.53f, true, "centre"},
                      FeatureCase{"star", 0.12f, 0.9f, false, "between the lower tips"}),
    [](const auto& tc) {
      // Joins icon and description and replaces whatever GoogleTest would refuse, so car with
      // wheel becomes car_wheel. Each pair must stay unique after that, as duplicate test names
      // are rejected.
      std::string name = std::string(tc.param.icon) + "_" + tc.param.what;
      for (char& c : name) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace qv::raster
