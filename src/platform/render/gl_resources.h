#pragma once
// GL buffer and texture helpers for the renderer. All need a current context.

#include <epoxy/gl.h>

#include <cstdint>
#include <span>

#include "platform/render/image.h"
#include "platform/render/renderer.h"
#include "platform/render/vertex_format.h"

namespace qv::render {

struct GpuGeometry {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ebo = 0;
  GLsizei indexCount = 0;
};

[[nodiscard]] GpuGeometry uploadWorldGeometry(std::span<const WorldVertex> vertices,
                                              std::span<const std::uint32_t> indices);
void releaseGeometry(GpuGeometry& geometry);

struct TextureSampling {
  TextureFilter filter = TextureFilter::linear;
  bool mipmapsAndRepeat = false;  // surfaces of the world tile and are seen at a slant
  float anisotropy = 1.0F;        // 1 turns it off; ignored without the extension
  // Between two mipmap levels: blended (trilinear), or the nearer one alone, which halves the
  // taps where software GL pays most and shows a faint seam where the level changes.
  bool blendLevels = true;
};

[[nodiscard]] GLuint uploadTexture(const Image& image, const TextureSampling& sampling);
// A picture with its mipmap levels made beforehand (mipChain), full size first.
[[nodiscard]] GLuint uploadMipChain(std::span<const Image> levels, const TextureSampling& sampling);
// Replaces the picture, reallocating when the size changed.
void replaceTexture(GLuint texture, const Image& image, bool sizeChanged,
                    const TextureSampling& sampling);

// A coverage picture as a one-channel texture that samples as white with the coverage as alpha
// (a swizzle), so programs read it as they read an RGBA picture, at a quarter of the memory.
// WebGL has no swizzle: there it is widened to RGBA on the way in.
[[nodiscard]] GLuint uploadCoverageTexture(const CoverageView& image,
                                           const TextureSampling& sampling);
void replaceCoverageTexture(GLuint texture, const CoverageView& image, bool sizeChanged);

// Re-applies the filters of `sampling` to a texture (a new quality step).
void applyTextureSampling(GLuint texture, const TextureSampling& sampling);

// Largest anisotropy the context offers, 1 when it has none.
[[nodiscard]] float maxSupportedAnisotropy();

}  // namespace qv::render
