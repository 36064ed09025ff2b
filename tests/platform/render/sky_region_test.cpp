/*
 * Checks the screen polygon that limits where sky is drawn. A grid of view rays finds the points
 * that can show sky, each of which must lie inside the polygon, while area limits stop it from
 * passing by simply covering the whole screen. A second test checks how far below the horizon the
 * sky must reach for a given sun.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <cmath>

#include "platform/render/sky_region.h"

namespace qv::render {
namespace {

// Inside (or on the edge of) a convex polygon in fan order, either winding.
bool inside(const std::vector<glm::vec2>& polygon, glm::vec2 p) {
  float sign = 0.0F;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2 a = polygon[i];
    const glm::vec2 b = polygon[(i + 1) % polygon.size()];
    const float side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    // A point on an edge's line gives a cross product near zero, whose sign is only rounding
    // noise, so that edge has no say.
    if (std::abs(side) < 1e-5F) continue;
    if (sign == 0.0F) sign = side;
    if (side * sign < 0.0F) return false;
  }
  return !polygon.empty();
}

// Shoelace sum over the edges, which needs the corners in order round the polygon. The absolute
// value makes winding irrelevant, and an empty polygon gives 0.
float area(const std::vector<glm::vec2>& polygon) {
  float twice = 0.0F;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2 a = polygon[i];
    const glm::vec2 b = polygon[(i + 1) % polygon.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) * 0.5F;  // the whole screen is 4
}

TEST(SkyRegion, HoldsEveryPixelThatCanShowSkyAndNoMoreThanItNeeds) {
  struct Case {
    const char* view;
    float pitchDegrees;  // positive looks up
    float rollDegrees;
    float elevation;
    float minArea;
    float maxArea;
  };
  // Elevation is the height of a unit ray, the sine of its angle: -0.3 is about 17 degrees below
  // the horizon. A level view has sky on about half the screen, hence limits around 2 of 4.
  const Case cases[] = {
      {"down at the car from behind", -15, 0, -0.02F, 0.8F, 2.4F},
      {"level along the street", 0, 0, -0.02F, 1.9F, 2.4F},
      {"tilted by a crash", -10, 25, -0.02F, 0.8F, 3.0F},
      {"low sun's glow below the horizon", -15, 0, -0.3F, 2.5F, 4.0F},
      {"up at a tower", 60, 0, -0.02F, 4.0F, 4.0F},
      {"straight down at a bay", -89, 0, -0.02F, 0.0F, 0.0F},
  };
  const glm::vec3 eye(3, 2, -7);
  const glm::mat4 projection = glm::perspective(glm::radians(60.0F), 16.0F / 9.0F, 0.1F, 500.0F);
  for (const Case& c : cases) {
    // The view matrix turns the world opposite to the camera, so the pitch is negated.
    const glm::mat4 turn =
        glm::rotate(glm::mat4(1), glm::radians(c.rollDegrees), glm::vec3(0, 0, 1)) *
        glm::rotate(glm::mat4(1), glm::radians(-c.pitchDegrees), glm::vec3(1, 0, 0));
    const glm::mat4 view = turn * glm::translate(glm::mat4(1), -eye);
    const glm::mat4 inverse = glm::inverse(projection * view);
    const std::vector<glm::vec2> region = skyRegion(inverse, eye, c.elevation);
    EXPECT_GE(area(region), c.minArea - 1e-3F) << c.view;
    EXPECT_LE(area(region), c.maxArea + 1e-3F) << c.view;
    // 41 steps each way run from -1 to 1 inclusive, so screen edges and corners are tested too.
    for (int y = 0; y <= 40; ++y) {
      for (int x = 0; x <= 40; ++x) {
        const glm::vec2 p(static_cast<float>(x) / 20.0F - 1.0F,
                          static_cast<float>(y) / 20.0F - 1.0F);
        // Unprojects the point at depth 1, the far plane; after the divide by w, subtracting the
        // eye leaves the viewing direction.
        const glm::vec4 far = inverse * glm::vec4(p, 1, 1);
        const glm::vec3 ray = glm::normalize(glm::vec3(far) / far.w - eye);
        if (ray.y >= c.elevation) {
          EXPECT_TRUE(inside(region, p)) << c.view << " leaves out " << p.x << "," << p.y;
        }
      }
    }
  }
}

TEST(LowestSkyElevation, OnlyABrightLowSunReachesBelowTheHorizonBand) {
  struct Case {
    const char* sun;
    glm::vec3 toSun;
    glm::vec3 light;
    bool belowBand;
  };
  // Both sunsets have the same direction, so only brightness separates their results.
  const Case cases[] = {
      {"noon", {0.2F, 1, 0.1F}, {3, 3, 3}, false},
      {"dim sunset", {1, 0.05F, 0}, {0.02F, 0.01F, 0.01F}, false},
      {"bright sunset", {1, 0.05F, 0}, {2.5F, 1.6F, 0.9F}, true},
      {"under the horizon, bright", {1, -0.1F, 0}, {1, 1, 1}, true},
  };
  for (const Case& c : cases) {
    const float lowest = lowestSkyElevation(c.toSun, c.light);
    EXPECT_LE(lowest, -0.02F) << c.sun;
    // The band's usual lower edge is -0.02; the extra 0.001 keeps rounding from counting as a
    // deeper reach.
    EXPECT_EQ(lowest < -0.021F, c.belowBand) << c.sun;
    EXPECT_GE(lowest, -1.0F) << c.sun;
  }
}

}  // namespace
}  // namespace qv::render
