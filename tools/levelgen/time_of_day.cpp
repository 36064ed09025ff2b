#include "levelgen/time_of_day.h"

namespace qv::levelgen {
namespace {

using nlohmann::ordered_json;

struct Hour {
  float sun[3];  // direction to the sun, not normalised
  const char* sunColor;
  float sunIntensity;
  const char* ambientSky;
  const char* ambientGround;
  const char* skyZenith;
  const char* skyHorizon;
  const char* fog;
  float fogStart;
  float fogEnd;
};

// The sun never drops below ~30 degrees: long shadows, but the lots stay readable.
constexpr Hour kNoon{{0.35f, 0.9f, 0.3f}, "#fff6e6", 2.6f,      "#8ca8cc", "#5c5650",
                     "#4a82d0",           "#c6daee", "#c0d4e8", 90.0f,     320.0f};
constexpr Hour kMorning{{-0.75f, 0.55f, 0.45f},
                        "#ffe9cc",
                        2.3f,
                        "#94aac4",
                        "#5a5e62",
                        "#6f96c4",
                        "#d8e2ea",
                        "#c9d5de",
                        60.0f,
                        240.0f};
constexpr Hour kAfternoon{{0.7f, 0.5f, -0.55f},
                          "#ffc98a",
                          2.5f,
                          "#b89a86",
                          "#6a5440",
                          "#5b7fb8",
                          "#f2c89a",
                          "#e8c8a4",
                          80.0f,
                          300.0f};

const Hour& hourOf(const std::string& area) {
  if (area == "harbour") return kMorning;
  if (area == "market") return kAfternoon;
  return kNoon;
}

}  // namespace

ordered_json environmentFor(const std::string& area) {
  const Hour& h = hourOf(area);
  return {{"type", "Environment"},      {"directionToSun", {h.sun[0], h.sun[1], h.sun[2]}},
          {"sunColor", h.sunColor},     {"sunIntensity", h.sunIntensity},
          {"ambientSky", h.ambientSky}, {"ambientGround", h.ambientGround},
          {"skyZenith", h.skyZenith},   {"skyHorizon", h.skyHorizon},
          {"fogColor", h.fog},          {"fogStart", h.fogStart},
          {"fogEnd", h.fogEnd},         {"shadowRadius", 45}};
}

}  // namespace qv::levelgen
