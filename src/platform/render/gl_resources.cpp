/*
 * Moves pictures and meshes from CPU memory into GL textures and buffers and returns GL names that
 * the caller then owns. A new texture is generated, bound, given its filters and then filled; the
 * replace functions bind an existing one and reuse the same upload helpers. Coverage pictures stay
 * one-channel where swizzles can be used and are widened to RGBA otherwise. Texture functions
 * leave their texture bound to the active unit, so code that tracks bindings has to account for
 * that.
 */
#include "platform/render/gl_resources.h"

#include <algorithm>
#include <cstddef>

namespace qv::render {
namespace {

// Not in every header set, but the value is fixed by the extension.
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;

void* byteOffset(std::size_t bytes) {
  // GL takes an offset into the bound buffer as a pointer.
  return reinterpret_cast<void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

// Acts on whichever texture is bound to GL_TEXTURE_2D, so callers bind first.
void applySampling(const TextureSampling& s) {
  const bool nearest = s.filter == TextureFilter::nearest;
  const GLint mag = nearest ? GL_NEAREST : GL_LINEAR;
  GLint min = mag;
  // With the default level range, a mipmap filter on a texture holding only level 0 makes it
  // incomplete, so these filters are chosen only with mipmapsAndRepeat. Linear with blendLevels
  // off gives GL_LINEAR_MIPMAP_NEAREST; nearest ignores blendLevels.
  if (s.mipmapsAndRepeat) {
    min = nearest ? GL_NEAREST_MIPMAP_NEAREST
                  : (s.blendLevels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  const GLint wrap = s.mipmapsAndRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Asking for 8 where the context offers 4 sets 4. Without the extension the limit is 1 and the
  // parameter is not sent.
  if (s.anisotropy > 1.0F && maxSupportedAnisotropy() > 1.0F) {
    glTexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy,
                    std::min(s.anisotropy, maxSupportedAnisotropy()));
  }
}

// glTexSubImage2D writes into storage that already exists, so `allocate` has to be true for a
// first upload or a new size.
void uploadLevels(const Image& image, bool allocate, const TextureSampling& s) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (allocate) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.pixels.data());
  }
  // The smaller levels are derived from level 0 and would keep showing the old picture if they
  // were not rebuilt after an upload.
  if (s.mipmapsAndRepeat) glGenerateMipmap(GL_TEXTURE_2D);
}

#ifdef __EMSCRIPTEN__
constexpr bool kTextureSwizzle = false;
#else
constexpr bool kTextureSwizzle = true;
#endif

void uploadCoverage(const CoverageView& image, bool allocate) {
  // One-byte pixels make rows of any length: at width 5 the default alignment of 4 would have GL
  // step 8 bytes a row and skew the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if constexpr (kTextureSwizzle) {
    if (allocate) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                   image.pixels.data());
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RED, GL_UNSIGNED_BYTE,
                      image.pixels.data());
    }
    return;
  }
  Image wide;
  wide.width = image.width;
  wide.height = image.height;
  wide.pixels.resize(image.pixels.size() * 4);
  // A coverage of 128 becomes 255, 255, 255, 128, the same colour the swizzle yields.
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    wide.pixels[i * 4 + 0] = 255;
    wide.pixels[i * 4 + 1] = 255;
    wide.pixels[i * 4 + 2] = 255;
    wide.pixels[i * 4 + 3] = image.pixels[i];
  }
  // Default sampling has mipmapsAndRepeat off, so only level 0 is written, as in the one-channel
  // branch.
  uploadLevels(wide, allocate, {});
}

}  // namespace

GLuint uploadCoverageTexture(const CoverageView& image, const TextureSampling& sampling) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  applySampling(sampling);
  if constexpr (kTextureSwizzle) {
    // White with the coverage as alpha.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    // The swizzle is state of the texture object, so replaceCoverageTexture can upload new bytes
    // without setting it again.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  }
  uploadCoverage(image, true);
  return texture;
}

void replaceCoverageTexture(GLuint texture, const CoverageView& image, bool sizeChanged) {
  glBindTexture(GL_TEXTURE_2D, texture);
  uploadCoverage(image, sizeChanged);
}

void applyTextureSampling(GLuint texture, const TextureSampling& sampling) {
  glBindTexture(GL_TEXTURE_2D, texture);
  applySampling(sampling);
}

GpuGeometry uploadWorldGeometry(std::span<const WorldVertex> vertices,
                                std::span<const std::uint32_t> indices) {
  GpuGeometry g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ebo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it has to be bound already, and it is unbound below
  // with the index buffer still attached.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()),
               indices.data(), GL_STATIC_DRAW);
  constexpr GLsizei stride = sizeof(WorldVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        byteOffset(offsetof(WorldVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        byteOffset(offsetof(WorldVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(WorldVertex, uv)));
  glEnableVertexAttribArray(3);
  // Normalised: a colour byte of 255 reaches the program as 1.0.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        byteOffset(offsetof(WorldVertex, color)));
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(indices.size());
  return g;
}

void releaseGeometry(GpuGeometry& g) {
  if (g.ebo != 0) glDeleteBuffers(1, &g.ebo);
  if (g.vbo != 0) glDeleteBuffers(1, &g.vbo);
  if (g.vao != 0) glDeleteVertexArrays(1, &g.vao);
  // With the names and indexCount back at 0, a second release does nothing.
  g = {};
}

GLuint uploadTexture(const Image& image, const TextureSampling& sampling) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  applySampling(sampling);
  uploadLevels(image, true, sampling);
  return texture;
}

GLuint uploadMipChain(std::span<const Image> levels, const TextureSampling& sampling) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  applySampling(sampling);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (std::size_t level = 0; level < levels.size(); ++level) {
    const Image& image = levels[level];
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, image.width, image.height, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  }
  // Three levels set this to 2. Left at its default, GL would expect a chain down to 1x1 and treat
  // a shorter one as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()) - 1);
  return texture;
}

void replaceTexture(GLuint texture, const Image& image, bool sizeChanged,
                    const TextureSampling& sampling) {
  glBindTexture(GL_TEXTURE_2D, texture);
  uploadLevels(image, sizeChanged, sampling);
}

float maxSupportedAnisotropy() {
  // Queried on the first call and kept for the rest of the process, so applySampling can ask twice
  // per texture without a GL round trip.
  static const float value = [] {
    if (!epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") &&
        !epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
      return 1.0F;
    }
    GLfloat v = 1.0F;
    glGetFloatv(kMaxTextureMaxAnisotropy, &v);
    return v;
  }();
  return value;
}

}  // namespace qv::render
