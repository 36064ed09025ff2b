#pragma once
// The gameplay components reach the scene, the store and the ad package through the game's
// one set of helpers (ui/scene_access.h); what only the gameplay needs sits here.

#include <cstdint>
#include <string>

#include "ui/scene_access.h"

namespace quorvale {

// The general number-to-text conversion of the game's labels: whole numbers without decimals
// (25, not 25.0), others in their shortest exact form (0.01).
std::string numberText(float value);

// A float rounded to a whole number, halves to the even neighbour, as the pause panel shows
// the seconds left. Saturates at the ends of the int range.
std::int32_t roundToWhole(float value);

}  // namespace quorvale
