#pragma once
// Each city has its own hour: the sun, sky, ambient light and haze of the scene's Environment.
// Downtown at a clear noon, the harbour in a cool hazy morning, the market in a warm late
// afternoon, so the three read apart at a glance before a single building is seen.

#include <nlohmann/json.hpp>

#include <string>

namespace qv::levelgen {

// The Environment component for the area's scenes; unknown areas get downtown's.
nlohmann::ordered_json environmentFor(const std::string& area);

}  // namespace qv::levelgen
