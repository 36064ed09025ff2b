#pragma once
// Collision groups. Triggers sit in their own group and only see the vehicle group, so the
// wheel rays and ordinary queries never stop on a parking bay or a checkpoint.

#include <cstdint>

namespace qv::physics::groups {

inline constexpr std::uint32_t kStatic = 1u << 0;
inline constexpr std::uint32_t kDynamic = 1u << 1;  // dynamic and kinematic bodies
inline constexpr std::uint32_t kVehicle = 1u << 2;  // cars: the only bodies triggers react to
inline constexpr std::uint32_t kTrigger = 1u << 3;
inline constexpr std::uint32_t kQuery = 1u << 4;  // rays and sweeps
inline constexpr std::uint32_t kSolid = kStatic | kDynamic | kVehicle;

}  // namespace qv::physics::groups
