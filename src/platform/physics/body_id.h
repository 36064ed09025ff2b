#pragma once
// Handle of a body in a physics World. Ids grow with creation and are never reused, so
// ordering by id is ordering by creation (what keeps event order and replays stable). Each World
// has a generation of its own, carried by its ids: an id kept across a scene load (which makes
// a new World) is unknown to the new World instead of naming one of its bodies.

#include <compare>
#include <cstdint>

namespace qv::physics {

struct BodyId {
  std::uint32_t generation = 0;  // of the World that made it; compared first
  std::uint32_t value = 0;       // 0: no body

  [[nodiscard]] constexpr bool valid() const { return value != 0; }
  // clang-tidy 14 reads the defaulted comparison's 0 as a null pointer.
  constexpr auto operator<=>(const BodyId&) const = default;  // NOLINT(modernize-use-nullptr)
};

}  // namespace qv::physics
