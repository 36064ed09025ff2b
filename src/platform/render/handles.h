#pragma once
// Renderer resources are named by small typed ids. Zero is "none": a create call that fails
// returns it, and a 2D quad with texture 0 is drawn with plain white.

#include <cstdint>

namespace qv::render {

template <typename Tag>
struct Handle {
  std::uint32_t value = 0;

  [[nodiscard]] constexpr bool valid() const { return value != 0; }
  constexpr explicit operator bool() const { return valid(); }
  friend constexpr bool operator==(Handle, Handle) = default;
  // clang-tidy 14 reads the defaulted comparison's 0 as a null pointer.
  friend constexpr auto operator<=>(Handle, Handle) = default;  // NOLINT(modernize-use-nullptr)
};

using MeshId = Handle<struct MeshTag>;
using MaterialId = Handle<struct MaterialTag>;
using TextureId = Handle<struct TextureTag>;
using StaticBatchId = Handle<struct StaticBatchTag>;

}  // namespace qv::render
