#pragma once
// The gameplay components reach the scene, the store and the ad package through the game's
// one set of helpers (ui/scene_access.h); what only the gameplay needs sits here.

#include <cstdint>
#include <functional>
#include <string>

#include "ui/scene_access.h"

namespace quorvale {

// The general number-to-text conversion of the game's labels: whole numbers without decimals
// (25, not 25.0), others in their shortest exact form (0.01).
std::string numberText(float value);

// A float rounded to a whole number, halves to the even neighbour, as the pause panel shows
// the seconds left. Saturates at the ends of the int range.
std::int32_t roundToWhole(float value);

// No full-screen ad over a level's start: none for kLevelStartAdQuietSeconds of play from now.
inline constexpr double kLevelStartAdQuietSeconds = 10.0;
void holdAdsForLevelStart(const qv::scene::Component& component);
// `playIsLive` is asked before every full-screen ad; while it says true none is shown.
void setAdPlayCheck(const qv::scene::Component& component, std::function<bool()> playIsLive);

}  // namespace quorvale
