/*
 * Checks that verticalFieldOfView keeps the requested vertical angle unless the window is too
 * narrow for a minimum horizontal one. Expected angles come from the usual perspective relation
 * between the two.
 */
#include "platform/render/field_of_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/trigonometric.hpp>

namespace qv::render {
namespace {

// Half angles relate through their tangents, so the aspect scales the tangent and not the angle.
float horizontalOf(float verticalDeg, float aspect) {
  return glm::degrees(2.0f * std::atan(std::tan(glm::radians(verticalDeg) * 0.5f) * aspect));
}

TEST(FieldOfView, WideWindowsKeepTheirViewTallOnesOpenItToTheMinimumAcross) {
  struct Row {
    float aspect;
    bool widened;
  };
  // At 4:3, 55 degrees already gives about 69.5 across, above the minimum of 62; at 1:1 it gives
  // just 55, so the view must open.
  for (const Row& r : {Row{16.0f / 9.0f, false}, Row{4.0f / 3.0f, false}, Row{1.0f, true},
                       Row{9.0f / 16.0f, true}, Row{9.0f / 21.0f, true}}) {
    const float v = verticalFieldOfView(55.0f, 62.0f, r.aspect);
    if (r.widened) {
      EXPECT_GT(v, 55.0f) << r.aspect;
      EXPECT_NEAR(horizontalOf(v, r.aspect), 62.0f, 0.01f) << r.aspect;
    } else {
      EXPECT_FLOAT_EQ(v, 55.0f) << r.aspect;
    }
  }
}

TEST(FieldOfView, NoMinimumOrABadAspectKeepsTheVerticalView) {
  EXPECT_FLOAT_EQ(verticalFieldOfView(55.0f, 0.0f, 0.5f), 55.0f);
  EXPECT_FLOAT_EQ(verticalFieldOfView(55.0f, 62.0f, 0.0f), 55.0f);
  EXPECT_FLOAT_EQ(verticalFieldOfView(55.0f, 62.0f, std::numeric_limits<float>::infinity()), 55.0f);
  EXPECT_FLOAT_EQ(verticalFieldOfView(55.0f, 62.0f, std::nanf("")), 55.0f);
}

TEST(FieldOfView, StaysBelowAStraightAngleOnAnExtremeWindow) {
  // Reaching 120 degrees across at this aspect would need over 179 degrees vertically, so the
  // result has to be capped.
  EXPECT_LE(verticalFieldOfView(55.0f, 120.0f, 0.01f), 170.0f);
}

}  // namespace
}  // namespace qv::render
