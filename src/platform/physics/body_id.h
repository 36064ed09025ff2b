#pragma once
// Handle of a body in a physics World. Ids grow with creation and are never reused, so
// ordering by id is ordering by creation (what keeps event order and replays stable).

#include <compare>
#include <cstdint>

namespace qv::physics {

struct BodyId {
  std::uint32_t value = 0;  // 0: no body

  [[nodiscard]] constexpr bool valid() const { return value != 0; }
  constexpr auto operator<=>(const BodyId&) const = default;
};

}  // namespace qv::physics
