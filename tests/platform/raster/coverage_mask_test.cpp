#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

#include "platform/raster/coverage_mask.h"
#include "platform/raster/inner_rim.h"
#include "platform/raster/stroke.h"

namespace qv::raster {
namespace {

float total(const CoverageMask& m) {
  return std::accumulate(m.values().begin(), m.values().end(), 0.0f);
}

Path rect(float x0, float y0, float x1, float y1) {
  Path p;
  p.addRect({x0, y0, x1 - x0, y1 - y0});
  return p;
}

TEST(CoverageMask, FractionalRectangleHasExactArea) {
  const CoverageMask m = rasterizePath(rect(1.25f, 2.5f, 5.75f, 6.0f), 8, 8, FillRule::nonZero);
  EXPECT_NEAR(total(m), 4.5f * 3.5f, 1e-3f);
  EXPECT_NEAR(m.at(1, 4), 0.75f, 1e-4f);   // left edge at x = 1.25
  EXPECT_NEAR(m.at(5, 4), 0.75f, 1e-4f);   // right edge at x = 5.75
  EXPECT_NEAR(m.at(3, 2), 0.5f, 1e-4f);    // top edge at y = 2.5
  EXPECT_NEAR(m.at(1, 2), 0.375f, 1e-4f);  // corner
  EXPECT_FLOAT_EQ(m.at(3, 4), 1.0f);
  EXPECT_FLOAT_EQ(m.at(0, 4), 0.0f);
  EXPECT_FLOAT_EQ(m.at(3, 6), 0.0f);
}

TEST(CoverageMask, CurvedAndSlantedEdgesKeepTheirArea) {
  Path circle;
  circle.addCircle({16, 16}, 10);
  // Flattening keeps every point within 0.05 px of the curve, chords falling inside it.
  const float pi = std::numbers::pi_v<float>;
  EXPECT_NEAR(total(rasterizePath(circle, 32, 32, FillRule::nonZero)), pi * 100.0f,
              2.0f * pi * 10.0f * 0.05f);
  Path triangle;
  triangle.addPolygon({{2, 2}, {30, 5}, {9, 27}});
  // Shoelace area of the triangle: |(28*25 - 7*3)| / 2 = 339.5
  EXPECT_NEAR(total(rasterizePath(triangle, 32, 32, FillRule::nonZero)), 339.5f, 0.2f);
}

TEST(CoverageMask, FillRulesTreatOverlapsDifferently) {
  Path twoSquares = rect(0, 0, 6, 6);
  twoSquares.append(rect(3, 3, 9, 9));
  const CoverageMask nonZero = rasterizePath(twoSquares, 10, 10, FillRule::nonZero);
  const CoverageMask evenOdd = rasterizePath(twoSquares, 10, 10, FillRule::evenOdd);
  EXPECT_FLOAT_EQ(nonZero.at(4, 4), 1.0f);
  EXPECT_FLOAT_EQ(evenOdd.at(4, 4), 0.0f);
  EXPECT_FLOAT_EQ(evenOdd.at(1, 1), 1.0f);
  EXPECT_FLOAT_EQ(evenOdd.at(7, 7), 1.0f);
}

TEST(CoverageMask, ReversedContourPunchesAHoleUnderNonZero) {
  Path ring;
  ring.addCircle({10, 10}, 8);
  ring.addReversedEllipse({10, 10}, 4, 4);
  const CoverageMask m = rasterizePath(ring, 20, 20, FillRule::nonZero);
  EXPECT_FLOAT_EQ(m.at(10, 10), 0.0f);
  EXPECT_FLOAT_EQ(m.at(10, 4), 1.0f);
}

TEST(CoverageMask, GeometryFarOutsideOrNotFiniteIsHandled) {
  const float big = std::numeric_limits<float>::max();
  Path huge;
  huge.addPolygon({{-big, -big}, {3, -big}, {3, big}, {-big, big}});
  const CoverageMask wide = rasterizePath(huge, 6, 6, FillRule::nonZero);
  EXPECT_FLOAT_EQ(wide.at(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(wide.at(2, 5), 1.0f);
  EXPECT_FLOAT_EQ(wide.at(3, 3), 0.0f);

  Path broken;
  broken.addPolygon({{1, 1}, {std::nanf(""), 3}, {5, 1}, {5, 5}, {1, 5}});
  broken.addCircle({INFINITY, 2}, 3);
  const CoverageMask m = rasterizePath(broken, 6, 6, FillRule::nonZero);
  EXPECT_FLOAT_EQ(m.at(3, 3), 1.0f);  // the finite points still make a square

  EXPECT_FALSE(rasterizePath(rect(10, 10, 20, 20), 6, 6, FillRule::nonZero).anyCovered());
  EXPECT_EQ(rasterizePath(rect(0, 0, 1, 1), 0, 0, FillRule::nonZero).width(), 0);
}

TEST(CoverageMask, CombinationsActLikeSetOperations) {
  CoverageMask a = rasterizePath(rect(0, 0, 4, 4), 6, 6, FillRule::nonZero);
  const CoverageMask b = rasterizePath(rect(2, 2, 6, 6), 6, 6, FillRule::nonZero);
  CoverageMask both = a;
  both.intersect(b);
  EXPECT_FLOAT_EQ(both.at(3, 3), 1.0f);
  EXPECT_FLOAT_EQ(both.at(1, 1), 0.0f);
  CoverageMask cut = a;
  cut.subtract(b);
  EXPECT_FLOAT_EQ(cut.at(3, 3), 0.0f);
  EXPECT_FLOAT_EQ(cut.at(1, 1), 1.0f);
  a.unite(b);
  EXPECT_FLOAT_EQ(a.at(5, 5), 1.0f);
  EXPECT_FLOAT_EQ(a.at(0, 5), 0.0f);
}

TEST(InnerRim, KeepsTheBandWithinTheWidthOfTheEdge) {
  const CoverageMask square = rasterizePath(rect(4, 4, 20, 20), 24, 24, FillRule::nonZero);
  const CoverageMask rim = innerRim(square, 3.0f);
  for (int x = 4; x < 7; ++x) EXPECT_FLOAT_EQ(rim.at(x, 12), 1.0f) << x;
  EXPECT_FLOAT_EQ(rim.at(7, 12), 0.0f);
  EXPECT_FLOAT_EQ(rim.at(12, 12), 0.0f);
  EXPECT_FLOAT_EQ(rim.at(12, 19), 1.0f);
  EXPECT_FLOAT_EQ(rim.at(2, 12), 0.0f);  // nothing outside the shape
  // Along the diagonal the distance grows by sqrt(2) per pixel.
  EXPECT_FLOAT_EQ(rim.at(6, 6), 1.0f);
  EXPECT_FLOAT_EQ(rim.at(8, 8), 0.0f);
  // A band wider than the shape is the whole shape; the image border is an edge too.
  const CoverageMask all = innerRim(square, 50.0f);
  EXPECT_EQ(all.values(), square.values());
  const CoverageMask full = rasterizePath(rect(0, 0, 24, 24), 24, 24, FillRule::nonZero);
  EXPECT_FLOAT_EQ(innerRim(full, 2.0f).at(0, 12), 1.0f);
  EXPECT_FLOAT_EQ(innerRim(full, 2.0f).at(12, 12), 0.0f);
  EXPECT_FALSE(innerRim(full, 0.0f).anyCovered());
}

TEST(Stroke, PolylineCoversAroundItsSegmentsWithRoundEnds) {
  const Path p = strokePolyline({{4, 10}, {16, 10}, {16, 18}}, 4.0f, false, 0.05f);
  const CoverageMask m = rasterizePath(p, 24, 24, FillRule::nonZero);
  EXPECT_FLOAT_EQ(m.at(10, 9), 1.0f);   // on the first segment
  EXPECT_FLOAT_EQ(m.at(10, 13), 0.0f);  // beyond half the width
  EXPECT_FLOAT_EQ(m.at(16, 14), 1.0f);  // on the second segment
  EXPECT_GT(m.at(2, 10), 0.5f);         // round cap reaches 2 px past the end
  EXPECT_FLOAT_EQ(m.at(0, 10), 0.0f);
  // Overlapping pieces unite: the joint is covered once, not cancelled.
  EXPECT_FLOAT_EQ(m.at(16, 10), 1.0f);
}

TEST(Stroke, ArcBandSpansItsAngles) {
  // Quarter arc from the right (0 degrees) clockwise to the bottom (90 degrees).
  const Path p = strokeArc({12, 12}, 8, 2, 0, 90, false, 0.05f);
  const CoverageMask m = rasterizePath(p, 24, 24, FillRule::nonZero);
  const float d = 8.0f / std::numbers::sqrt2_v<float>;
  EXPECT_FLOAT_EQ(m.at(static_cast<int>(12 + d), static_cast<int>(12 + d)), 1.0f);
  EXPECT_FLOAT_EQ(m.at(static_cast<int>(12 - d), static_cast<int>(12 - d)), 0.0f);
  EXPECT_FLOAT_EQ(m.at(12, 12), 0.0f);
}

}  // namespace
}  // namespace qv::raster
