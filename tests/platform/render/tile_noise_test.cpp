/*
 * Samples the tiling noise on grids of points and compares values one period apart, for the plain
 * noise and for the fractal built on a base period. It also checks the range of the plain noise
 * and that the lattice hash depends on seed and position.
 */
#include "platform/render/tile_noise.h"

#include <gtest/gtest.h>

namespace qv::render {
namespace {

TEST(TileNoise, RepeatsExactlyAfterOnePeriodAndStaysInRange) {
  for (int period : {1, 3, 8, 16}) {
    // Both walks start below zero, so the wrapping of negative coordinates is covered too.
    for (float x = -3.3F; x < 9.0F; x += 0.37F) {
      for (float y = -2.1F; y < 7.0F; y += 0.53F) {
        const float v = tileNoise(x, y, period, 5);
        ASSERT_GE(v, 0.0F);
        ASSERT_LT(v, 1.0F);
        ASSERT_NEAR(tileNoise(x + static_cast<float>(period), y, period, 5), v, 1e-5F) << period;
        ASSERT_NEAR(tileNoise(x, y - static_cast<float>(period), period, 5), v, 1e-5F) << period;
      }
    }
  }
}

TEST(TileNoise, FractalRepeatsAtTheBasePeriodAndIsContinuousAcrossTheWrap) {
  constexpr int kPeriod = 4;
  for (float y = 0.1F; y < 4.0F; y += 0.7F) {
    EXPECT_NEAR(tileFractal(0.3F + kPeriod, y, kPeriod, 4, 9), tileFractal(0.3F, y, kPeriod, 4, 9),
                1e-5F);
    // Just inside the far edge meets just inside the near edge: no step at the seam.
    EXPECT_NEAR(tileFractal(kPeriod - 1e-3F, y, kPeriod, 4, 9),
                tileFractal(1e-3F, y, kPeriod, 4, 9), 0.02F);
  }
}

TEST(TileNoise, SeedsAndPointsGiveDifferentValues) {
  EXPECT_NE(latticeHash(1, 2, 3), latticeHash(2, 1, 3));
  EXPECT_NE(latticeHash(1, 2, 3), latticeHash(1, 2, 4));
  EXPECT_EQ(latticeHash(1, 2, 3), latticeHash(1, 2, 3));
  int above = 0;
  // A uniform source gives about 500 of 1000 with a deviation near 16, so the bounds of 430 and
  // 570 leave over four deviations.
  for (int i = 0; i < 1000; ++i) above += latticeValue(i, 7, 1) > 0.5F ? 1 : 0;
  EXPECT_GT(above, 430);  // roughly uniform, not stuck on one side
  EXPECT_LT(above, 570);
}

}  // namespace
}  // namespace qv::render
