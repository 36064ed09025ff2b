/*
 * Checks build settings against a table of allowed ranges and returns a message for the first one
 * outside, or an empty string when they pass.
 */
#include "platform/nav/nav_build_settings.h"

#include <fmt/format.h>

#include <cmath>

namespace qv::nav {
namespace {

struct Range {
  const char* name;
  float value;
  float min;
  float max;
  bool minExclusive;
};

std::string checkRange(const Range& r) {
  // The comparisons are negated so that NaN counts as below. An exclusive minimum refuses the
  // bound itself: agentHeight 0 fails, while agentRadius 0 passes.
  const bool below = r.minExclusive ? !(r.value > r.min) : !(r.value >= r.min);
  if (!std::isfinite(r.value) || below || r.value > r.max) {
    // The opening bracket shows which kind of minimum applies, as in (0, 100] for agentHeight and
    // [0, 100] for agentRadius.
    return fmt::format("navigation setting {} = {} is out of range {}{}, {}]", r.name, r.value,
                       r.minExclusive ? "(" : "[", r.min, r.max);
  }
  return {};
}

}  // namespace

std::string validateSettings(const NavBuildSettings& s) {
  constexpr float kBig = 1.0e4f;
  const Range ranges[] = {
      {"cellSize", s.cellSize, 0.01f, 10.0f, false},
      {"cellHeight", s.cellHeight, 0.01f, 10.0f, false},
      {"agentRadius", s.agentRadius, 0.0f, 100.0f, false},
      {"agentHeight", s.agentHeight, 0.0f, 100.0f, true},
      {"agentMaxClimb", s.agentMaxClimb, 0.0f, 100.0f, false},
      {"agentMaxSlopeDegrees", s.agentMaxSlopeDegrees, 0.0f, 89.9f, false},
      {"minIslandArea", s.minIslandArea, 0.0f, kBig, false},
      {"mergeRegionArea", s.mergeRegionArea, 0.0f, kBig, false},
      {"maxEdgeLength", s.maxEdgeLength, 0.0f, kBig, false},
      {"maxEdgeError", s.maxEdgeError, 0.0f, 100.0f, false},
      {"querySearchExtents.x", s.querySearchExtents.x, 0.0f, kBig, true},
      {"querySearchExtents.y", s.querySearchExtents.y, 0.0f, kBig, true},
      {"querySearchExtents.z", s.querySearchExtents.z, 0.0f, kBig, true},
  };
  for (const Range& r : ranges) {
    if (std::string problem = checkRange(r); !problem.empty()) return problem;
  }
  // Checked apart from the table because it is a whole number, and the table holds floats.
  if (s.maxSearchNodes < 1 || s.maxSearchNodes > 65535) {
    return fmt::format("navigation setting maxSearchNodes = {} is out of range [1, 65535]",
                       s.maxSearchNodes);
  }
  return {};
}

}  // namespace qv::nav
