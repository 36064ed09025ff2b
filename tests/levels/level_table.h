#pragma once
// The countdown of each level number, as the gameplay HUD sets it: the autopilot has to park
// within it.

#include <array>

namespace qv::levels {

inline constexpr std::array<float, 20> kCountdownSeconds{25, 30, 35, 48, 46, 43, 30, 44, 45, 43,
                                                         34, 38, 35, 40, 32, 40, 35, 30, 27, 22};
// Standing in the bay: a settle second, then a fill bar draining 0.2 a second.
inline constexpr float kParkingSeconds = 6.0f;

}  // namespace qv::levels
