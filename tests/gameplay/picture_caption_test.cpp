// The caption band of a shared park picture: dark across the bottom only, the level and the
// time in white at the two ends, and as many of the three stars lit as were earned.

#include <gtest/gtest.h>

#include <string>

#include "gameplay/picture_caption.h"
#include "platform/raster/image.h"

namespace quorvale {
namespace {

namespace raster = qv::raster;

constexpr raster::Rgba kGround{120, 120, 120, 255};

struct Region {
  int x0, y0, x1, y1;
};

int count(const raster::Image& image, const Region& r, raster::Rgba colour, int tolerance) {
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      const raster::Rgba p = image.at(x, y);
      n += std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                   std::abs(p.b - colour.b) <= tolerance
               ? 1
               : 0;
    }
  }
  return n;
}

class Caption : public ::testing::TestWithParam<int> {};

TEST_P(Caption, TheBandCarriesTheLevelTheStarsEarnedAndTheTime) {
  const int stars = GetParam();
  raster::Image picture(640, 360, kGround);
  drawCaption(picture, {"MISSION 2  LEVEL 7", stars, "TIME 31.4 s"});
  const int band = captionBandHeight(360);
  ASSERT_GT(band, 40);
  const int top = 360 - band;

  EXPECT_EQ(count(picture, {0, 0, 640, top}, kGround, 0), 640 * top) << "only the band is drawn";
  EXPECT_LT(picture.at(2, 359).r, 60) << "the band darkens the picture";
  EXPECT_GT(count(picture, {0, top, 200, 360}, kCaptionText, 40), 150) << "the level, left";
  EXPECT_GT(count(picture, {440, top, 640, 360}, kCaptionText, 40), 150) << "the time, right";
  // Across the middle of the band, through the stars: a run of gold for each star earned,
  // then a dim one for each missed.
  std::string runs;
  char last = ' ';
  for (int x = 250; x < 390; ++x) {
    const raster::Image& p = picture;
    const int y = top + band / 2;
    const char here = count(p, {x, y, x + 1, y + 1}, kStarLit, 12) == 1   ? 'L'
                      : count(p, {x, y, x + 1, y + 1}, kStarDim, 12) == 1 ? 'D'
                                                                          : ' ';
    if (here != ' ' && here != last) runs += here;
    last = here;
  }
  EXPECT_EQ(runs, std::string(static_cast<std::size_t>(stars), 'L') +
                      std::string(static_cast<std::size_t>(3 - stars), 'D'));
}

INSTANTIATE_TEST_SUITE_P(Earned, Caption, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace quorvale
