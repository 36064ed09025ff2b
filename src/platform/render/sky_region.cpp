#include "platform/render/sky_region.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace qv::render {
namespace {

// The sky's gradient melts into the fog from this height of the view direction down.
constexpr float kHorizonBandBottom = -0.02F;
// The sun's glow (a 24th power of the cosine to the sun, times this) counts while it adds more
// than half a step of an 8-bit channel.
constexpr float kGlowStrength = 0.06F;
constexpr float kGlowPower = 24.0F;
constexpr float kVisibleStep = 0.5F / 255.0F;

// The view ray through a screen point, as the sky's vertex program makes it.
glm::vec3 rayThrough(const glm::mat4& inverseViewProjection, const glm::vec3& eye, glm::vec2 ndc) {
  const glm::vec4 far = inverseViewProjection * glm::vec4(ndc, 1.0F, 1.0F);
  return (glm::vec3(far) - eye * far.w) * (far.w < 0.0F ? -1.0F : 1.0F);
}

}  // namespace

float lowestSkyElevation(const glm::vec3& toSun, const glm::vec3& sunLight) {
  const float brightest = std::max({sunLight.r, sunLight.g, sunLight.b, 0.0F});
  const float glow = kGlowStrength * brightest;
  if (glow <= kVisibleStep) return kHorizonBandBottom;
  // The glow fades below a visible step outside this angle from the sun.
  const float cosine = std::pow(kVisibleStep / glow, 1.0F / kGlowPower);
  const float reach = std::acos(std::clamp(cosine, -1.0F, 1.0F));
  const float sunHeight = std::asin(std::clamp(glm::normalize(toSun).y, -1.0F, 1.0F));
  const float lowest = std::max(sunHeight - reach, -1.5707964F);
  return std::min(kHorizonBandBottom, std::sin(lowest));
}

std::vector<glm::vec2> skyRegion(const glm::mat4& inverseViewProjection, const glm::vec3& eye,
                                 float elevation) {
  const std::array<glm::vec2, 4> screen{glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1),
                                        glm::vec2(-1, 1)};
  std::array<glm::vec3, 4> rays{};
  float longest = 0.0F;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    rays[i] = rayThrough(inverseViewProjection, eye, screen[i]);
    longest = std::max(longest, glm::length(rays[i]));
  }
  // The ray is affine across the screen and its length convex, so no longer inside than at a
  // corner: with a negative `elevation`, ray.y >= elevation * |ray| implies
  // ray.y >= elevation * longest, a straight line across the screen.
  const float bound = std::min(elevation, 0.0F) * longest;
  std::vector<glm::vec2> region;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    const std::size_t next = (i + 1) % screen.size();
    const float here = rays[i].y - bound;
    const float there = rays[next].y - bound;
    if (here >= 0.0F) region.push_back(screen[i]);
    if ((here >= 0.0F) != (there >= 0.0F)) {
      region.push_back(glm::mix(screen[i], screen[next], here / (here - there)));
    }
  }
  if (region.size() < 3) region.clear();
  return region;
}

}  // namespace qv::render
