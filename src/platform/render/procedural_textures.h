#pragma once
// Pictures for the city's surfaces, generated on the CPU. The same kind and size always give
// the same bytes (no global random state), and every picture tiles without a seam.

#include "platform/render/image.h"
#include "platform/render/texture_kind.h"

namespace qv::render {

inline constexpr int kDefaultProceduralSize = 256;

// `size` must be a power of two from 16 to 2048; other sizes log an error and give an empty
// image, as does TextureKind::none.
[[nodiscard]] Image generateTexture(TextureKind kind, int size = kDefaultProceduralSize);

}  // namespace qv::render
