#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "platform/render/frustum.h"
#include "platform/render/shadow_fit.h"

namespace qv::render {
namespace {

glm::vec3 project(const glm::mat4& m, const glm::vec3& p) {
  const glm::vec4 c = m * glm::vec4(p, 1.0F);
  return glm::vec3(c) / c.w;
}

// What stays below the street's top (ground, paint, a tyre mark) casts nothing worth drawing;
// anything reaching higher, however it is placed, still does.
TEST(ShadowFit, OnlyThingsKeptBelowTheStreetsTopHugTheGround) {
  const Bounds paint{{-0.08F, -0.01F, -2.7F}, {0.08F, 0.01F, 2.7F}};  // a bay line, 2 cm
  const Bounds ground{{-350.0F, 0.0F, -350.0F}, {350.0F, 0.0F, 350.0F}};
  const auto at = [](float y) { return glm::translate(glm::mat4(1), {4, y, -7}); };
  const glm::mat4 onItsSide = glm::rotate(glm::mat4(1), glm::radians(90.0F), {0, 0, 1});
  struct Case {
    const char* what;
    Bounds bounds;
    glm::mat4 transform;
    bool hugs;
  };
  const Case cases[] = {
      {"paint on the street", paint, at(0.028F), true},
      {"the ground, below the street", ground, at(-0.05F), true},
      {"paint on a deck", paint, at(2.43F), false},
      {"paint stood on its side", paint, at(0.028F) * onItsSide, false},
      {"paint scaled up tall", paint, at(0.028F) * glm::scale(glm::mat4(1), {1, 5, 1}), false},
      {"a kerb", Bounds{{-0.15F, 0.0F, -1.0F}, {0.15F, 0.15F, 1.0F}}, at(0.0F), false},
  };
  for (const Case& c : cases) EXPECT_EQ(hugsTheGround(c.bounds, c.transform), c.hugs) << c.what;
}

TEST(ShadowFit, TheFocusAreaAndTheCastersAboveItFitTheMap) {
  struct Case {
    glm::vec3 toSun;
    glm::vec3 focus;
  };
  const Case cases[] = {{{0.4F, 0.8F, 0.3F}, {0, 0, 0}},
                        {{0, 1, 0}, {100, 2, -40}},  // straight overhead: needs another up axis
                        {{-0.9F, 0.2F, 0.1F}, {-7, 0, 3}}};
  for (const Case& c : cases) {
    const ShadowProjection s = fitShadowProjection(c.toSun, c.focus, 20.0F, 1024, 50.0F);
    for (const glm::vec3 offset :
         {glm::vec3(19, 0, 0), glm::vec3(0, 0, -19), glm::vec3(-13, 0, 13), glm::vec3(0, -19, 0)}) {
      const glm::vec3 p = project(s.viewProjection, c.focus + offset);
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GT(p[axis], -1.0F) << axis;
        EXPECT_LT(p[axis], 1.0F) << axis;
      }
    }
    // A roof 45 m up towards the sun still lands in the depth range, nearer the sun.
    const glm::vec3 caster = project(s.viewProjection, c.focus + glm::normalize(c.toSun) * 45.0F);
    const glm::vec3 ground = project(s.viewProjection, c.focus);
    EXPECT_GT(caster.z, -1.0F);
    EXPECT_LT(caster.z, ground.z);
    EXPECT_NEAR(s.texelWorldSize, 40.0F / 1024.0F, 1e-6F);
  }
}

TEST(ShadowFit, SnapsToWholeTexelsSoEdgesDoNotCrawl) {
  const glm::vec3 toSun(0.3F, 0.9F, 0.2F);
  const ShadowProjection a = fitShadowProjection(toSun, {0, 0, 0}, 30.0F, 2048, 60.0F);
  const ShadowProjection b = fitShadowProjection(toSun, {0.0137F, 0, 0.0291F}, 30.0F, 2048, 60.0F);
  for (const glm::vec3 world : {glm::vec3(1, 0, 2), glm::vec3(-5, 1, 7)}) {
    const glm::vec2 ta = glm::vec2(project(a.viewProjection, world)) * 1024.0F;
    const glm::vec2 tb = glm::vec2(project(b.viewProjection, world)) * 1024.0F;
    const glm::vec2 shift = ta - tb;
    EXPECT_NEAR(shift.x, std::round(shift.x), 2e-3F);
    EXPECT_NEAR(shift.y, std::round(shift.y), 2e-3F);
  }
}

TEST(Frustum, KeepsWhatTheCameraMaySeeAndDropsTheRest) {
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 2, 10), glm::vec3(0, 2, 0), glm::vec3(0, 1, 0));
  const glm::mat4 projection = glm::perspective(glm::radians(60.0F), 16.0F / 9.0F, 0.1F, 200.0F);
  const Frustum frustum(projection * view);
  struct Case {
    glm::vec3 centre;
    float radius;
    bool visible;
  };
  const Case cases[] = {
      {{0, 2, 0}, 1, true},        {{0, 2, 20}, 1, false},  // behind the camera
      {{60, 2, 0}, 1, false},      {{60, 2, 0}, 55, true},  // off to the side, unless huge
      {{0, 2, -300}, 5, false},                             // past the far plane
      {{0, 2, 9.95F}, 0.2F, true},                          // straddling the near plane
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frustum.mayContainSphere(c.centre, c.radius), c.visible)
        << c.centre.x << "," << c.centre.y << "," << c.centre.z;
  }
}

TEST(Frustum, ASweptSphereCountsWhereverAnyPartOfItsPathMayBeSeen) {
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 2, 10), glm::vec3(0, 2, 0), glm::vec3(0, 1, 0));
  const glm::mat4 projection = glm::perspective(glm::radians(60.0F), 16.0F / 9.0F, 0.1F, 200.0F);
  const Frustum frustum(projection * view);
  struct Case {
    glm::vec3 from;
    glm::vec3 to;
    float radius;
    bool visible;
  };
  const Case cases[] = {
      {{60, 2, 0}, {0, 2, 0}, 1, true},       // starts off to the side, ends in view
      {{60, 2, 0}, {80, 2, 0}, 1, false},     // wholly off to the side
      {{-60, 2, 0}, {60, 2, 0}, 1, true},     // passes right across the view
      {{0, 2, 20}, {0, 2, 30}, 1, false},     // behind the camera all the way
      {{60, 2, 0}, {60, 2, 0}, 55, true},     // a point path is a sphere
      {{0, 2, -300}, {0, 2, -250}, 5, false}  // past the far plane
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frustum.mayContainSwept(c.from, c.to, c.radius), c.visible)
        << c.from.x << "," << c.from.z << " to " << c.to.x << "," << c.to.z;
  }
}

}  // namespace
}  // namespace qv::render
