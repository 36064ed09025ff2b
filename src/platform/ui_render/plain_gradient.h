#pragma once
// Sprites that are nothing but an opaque linear gradient over their whole box (a screen's
// backdrop): such a gradient is linear in position, so a quad coloured at its corners draws it
// exactly, without rasterizing a window-sized picture or uploading it. A splash shows its
// backdrop in its first frame this way.

#include <array>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/raster/sprite_desc.h"
#include "platform/render/quad2d.h"

namespace qv::ui_render {

// The sprite's colours (sRGB, 0..1) at the corners of `uv` (the part of its unit box shown,
// y down), indexed by render::Corner, when the sprite is shown `sizePx` pixels large; none
// unless the sprite is one opaque linear gradient filling its box with no border or offset.
[[nodiscard]] std::optional<std::array<glm::vec4, 4>> plainGradientCorners(
    const raster::SpriteDesc& sprite, glm::vec2 sizePx, const render::Rect& uv);

}  // namespace qv::ui_render
