/*
 * Cuts the shape in unit-square fractions and maps each point to the rect only when the vertex is
 * written, so position and uv always agree. appendFillTriangles() settles full and empty fills
 * itself and hands amounts strictly between 0 and 1 to the linear or the radial cut. The radial
 * cut builds an outline along the square's edge and fans it from the centre.
 */
#include "platform/ui/fill_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace qv::ui {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

void appendFraction(const Rect& rect, glm::vec2 uv, std::vector<UiVertex>& out) {
  out.push_back({rect.pointAt(uv), uv});
}

void appendQuad(const Rect& rect, glm::vec2 uvMin, glm::vec2 uvMax, std::vector<UiVertex>& out) {
  const glm::vec2 tl = uvMin;
  const glm::vec2 tr{uvMax.x, uvMin.y};
  const glm::vec2 br = uvMax;
  const glm::vec2 bl{uvMin.x, uvMax.y};
  for (const glm::vec2& uv : {tl, tr, br, tl, br, bl}) appendFraction(rect, uv, out);
}

void appendLinear(const Rect& rect, const FillShape& fill, float a, std::vector<UiVertex>& out) {
  if (fill.method == FillMethod::horizontal) {
    if (fill.origin == FillOrigin::right) {
      appendQuad(rect, {1.0f - a, 0.0f}, {1.0f, 1.0f}, out);
    } else {
      // Any origin but right ends up here, which is how automatic and unfitting origins come to
      // mean left.
      appendQuad(rect, {0.0f, 0.0f}, {a, 1.0f}, out);
    }
  } else if (fill.origin == FillOrigin::top) {
    appendQuad(rect, {0.0f, 0.0f}, {1.0f, a}, out);
  } else {
    // v runs down, so a fill from the bottom begins at 1 - a: an amount of 0.25 covers v from 0.75
    // to 1.
    appendQuad(rect, {0.0f, 1.0f - a}, {1.0f, 1.0f}, out);
  }
}

// Angles are clockwise from straight up, in rect fractions.
float startAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::right:
      return kTau * 0.25f;
    case FillOrigin::bottom:
      return kTau * 0.5f;
    case FillOrigin::left:
      return kTau * 0.75f;
    default:
      return 0.0f;
  }
}

// Where the ray from the centre at `angle` leaves the unit square.
glm::vec2 edgePoint(float angle) {
  // Up is -cos because v grows downwards. The larger component is at least about 0.7, so the
  // division is never by zero; a quarter turn gives d = (1, 0) and the edge point (1, 0.5).
  const glm::vec2 d{std::sin(angle), -std::cos(angle)};
  const float reach = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
  return glm::vec2(0.5f) + d * reach;
}

// The clockwise sweep as the outline points of a fan: start, each corner passed, end.
std::vector<glm::vec2> clockwiseOutline(float start, float sweep) {
  static constexpr std::array<float, 4> kCornerAngles{kTau * 0.125f, kTau * 0.375f, kTau * 0.625f,
                                                      kTau * 0.875f};
  static constexpr std::array<glm::vec2, 4> kCorners{glm::vec2{1.0f, 0.0f}, glm::vec2{1.0f, 1.0f},
                                                     glm::vec2{0.0f, 1.0f}, glm::vec2{0.0f, 0.0f}};
  std::vector<std::pair<float, glm::vec2>> passed;
  for (std::size_t i = 0; i < kCorners.size(); ++i) {
    // The clockwise way from the start to the corner, within one turn. Starting at the right (0.25
    // turn), the top-right corner (0.125) is 0.875 ahead. The added turn keeps fmod's input from
    // going negative, also for a mirrored start of a full turn.
    const float ahead = std::fmod(kCornerAngles[i] - start + kTau, kTau);
    // The bounds are strict because a corner exactly at the start or end is already supplied by
    // edgePoint().
    if (ahead > 0.0f && ahead < sweep) passed.emplace_back(ahead, kCorners[i]);
  }
  // The corners are listed from the top right, but the sweep may meet another one first; unsorted,
  // the fan would fold over itself.
  std::sort(passed.begin(), passed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<glm::vec2> outline{edgePoint(start)};
  for (const auto& p : passed) outline.push_back(p.second);
  outline.push_back(edgePoint(start + sweep));
  return outline;
}

void appendRadial(const Rect& rect, const FillShape& fill, float a, std::vector<UiVertex>& out) {
  // A counter-clockwise sweep is the mirror image of a clockwise one from the mirrored start.
  const float start = startAngle(fill.origin);
  // Counter-clockwise from the left with a = 0.25: start 0.75 turn becomes 0.25, the sweep runs
  // from right to bottom, and flipping u makes it left to bottom.
  std::vector<glm::vec2> outline =
      clockwiseOutline(fill.clockwise ? start : kTau - start, a * kTau);
  if (!fill.clockwise) {
    for (auto& p : outline) p.x = 1.0f - p.x;
  }
  const glm::vec2 centre{0.5f, 0.5f};
  // Each neighbouring pair of outline points makes one triangle: a quarter from the top has three
  // points, so two triangles.
  for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
    appendFraction(rect, centre, out);
    appendFraction(rect, outline[i], out);
    appendFraction(rect, outline[i + 1], out);
  }
}

}  // namespace

void appendFillTriangles(const Rect& rect, const FillShape& fill, std::vector<UiVertex>& out) {
  if (!rect.hasArea()) return;
  const float a = clampFill(fill.amount);
  // Method none ignores the amount, so even 0 draws the whole rect. A full radial fill also takes
  // this path, with no sweep that ends where it began.
  if (fill.method == FillMethod::none || a >= 1.0f) {
    appendQuad(rect, {0.0f, 0.0f}, {1.0f, 1.0f}, out);
    return;
  }
  if (a <= 0.0f) return;
  if (fill.method == FillMethod::radial) {
    appendRadial(rect, fill, a, out);
  } else {
    appendLinear(rect, fill, a, out);
  }
}

}  // namespace qv::ui
