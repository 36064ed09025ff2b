#pragma once
// Each city has its own hour: the sun, sky, ambient light and haze of the scene's Environment.
// Downtown at dusk (its towers are the menu's night skyline), the harbour in a cool hazy
// morning, the market in a warm, bright noon: the three read apart at a glance.

#include <nlohmann/json.hpp>

#include <string>

namespace qv::levelgen {

// The Environment component for the area's scenes; unknown areas get downtown's.
nlohmann::ordered_json environmentFor(const std::string& area);

}  // namespace qv::levelgen
