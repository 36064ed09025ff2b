#pragma once
// The surfaces the city is made of. Materials name one and the renderer makes its picture.

#include <array>
#include <optional>
#include <string_view>

namespace qv::render {

enum class TextureKind { none, asphalt, roadLine, grass, brick, glass, concrete, checker, water };

inline constexpr std::array<TextureKind, 8> kProceduralTextureKinds = {
    TextureKind::asphalt, TextureKind::roadLine, TextureKind::grass,   TextureKind::brick,
    TextureKind::glass,   TextureKind::concrete, TextureKind::checker, TextureKind::water};

[[nodiscard]] std::string_view textureKindName(TextureKind kind);
[[nodiscard]] std::optional<TextureKind> textureKindFromName(std::string_view name);

}  // namespace qv::render
