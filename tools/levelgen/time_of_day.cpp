/*
 * Holds one fixed set of sun, sky and fog values for each hour of the day, picks the set by the
 * area's name and writes it out as an Environment component. It keeps no changing state, so the
 * same area gives the same component.
 */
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
  float ambientIntensity;
  const char* skyZenith;
  const char* skyHorizon;
  const char* fog;
  float fogStart;
  float fogEnd;
};

// The sun never drops below ~30 degrees: long shadows, but the lots stay readable. The dusk
// lifts its ambient light so the streets do not sink into the dark.
constexpr Hour kDusk{{-0.55f, 0.5f, -0.6f},
                     "#ffb07a",
                     2.2f,
                     "#7d8cc0",
                     "#5a4c58",
                     0.8f,
                     "#2c3a7a",
                     "#f2a57c",
                     "#a48fa6",
                     70.0f,
                     280.0f};
// The sun's height follows from the direction: 0.55 up against about 0.87 along the ground is
// roughly 32 degrees. The fog starts nearest of the three.
constexpr Hour kMorning{{-0.75f, 0.55f, 0.45f},
                        "#ffe9cc",
                        2.3f,
                        "#94aac4",
                        "#5a5e62",
                        0.65f,
                        "#6f96c4",
                        "#d8e2ea",
                        "#c9d5de",
                        60.0f,
                        240.0f};
// 0.9 up against about 0.54 along the ground puts this sun at roughly 59 degrees, so shadows are
// the shortest of the three.
constexpr Hour kNoon{{0.45f, 0.9f, -0.3f},
                     "#fff1d6",
                     2.6f,
                     "#a0b6d0",
                     "#6a5a48",
                     0.6f,
                     "#3f86d8",
                     "#e8dcc4",
                     "#e6dcc8",
                     90.0f,
                     320.0f};

// The names must match exactly, capitals included; "Harbour" would get the dusk. The reference
// stays valid because the hours are constants.
const Hour& hourOf(const std::string& area) {
  if (area == "harbour") return kMorning;
  if (area == "market") return kNoon;
  return kDusk;
}

}  // namespace

// The sun's direction goes out as it stands in the table, without being normalised.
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
