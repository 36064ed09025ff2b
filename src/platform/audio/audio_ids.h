#pragma once
// Handles the audio device hands out. Zero is never issued, so a default-constructed id is the
// "nothing" answer of a failed load or lookup.

#include <compare>
#include <cstdint>

namespace qv::audio {

struct ClipId {
  std::uint32_t value = 0;
  [[nodiscard]] constexpr bool valid() const { return value != 0; }
  friend constexpr auto operator<=>(ClipId, ClipId) = default;
};

struct SourceId {
  std::uint32_t value = 0;
  [[nodiscard]] constexpr bool valid() const { return value != 0; }
  friend constexpr auto operator<=>(SourceId, SourceId) = default;
};

}  // namespace qv::audio
