#pragma once
// Shaders are written once and compiled for desktop GL 3.3 core or OpenGL ES 3.0: only the
// first lines (version, precision) differ, chosen when the context is known.

#include <string>
#include <string_view>

namespace qv::render {

enum class ShaderDialect { desktopGl33, gles30 };
enum class ShaderStage { vertex, fragment };

[[nodiscard]] std::string_view dialectName(ShaderDialect dialect);
[[nodiscard]] std::string_view stageName(ShaderStage stage);

// The header for the dialect, then `defines`, then `body`. Driver messages count lines from
// the body's first line, so they point at the text as written.
[[nodiscard]] std::string assembleShader(ShaderDialect dialect, ShaderStage stage,
                                         std::string_view body, std::string_view defines = {});

struct ShaderBodies {
  std::string_view name;
  std::string_view vertex;
  std::string_view fragment;
  std::string_view defines;  // "#define ..." lines picking a variant of a shared body
};

enum class LitVariant { shadowed, unshadowed, unlit };

// The renderer's programs: the world (variants of one body), shadow depth, sky, and the 2D
// overlay.
struct LitOptions {
  bool softShadows = true;      // four filtered shadow taps instead of one
  bool vertexLighting = false;  // sun, sky and highlight per corner; shadow and fog per pixel
  bool textured = true;         // false: the material has no picture, the pixel samples none
};
[[nodiscard]] const ShaderBodies& litShader(LitVariant variant, LitOptions options = {});
[[nodiscard]] const ShaderBodies& shadowDepthShader();
// `srgb`: the gradient and fog are given and mixed in sRGB (no power per pixel).
[[nodiscard]] const ShaderBodies& skyShader(bool srgb = false);
// `clipped`: tests each pixel against the quad's clip rect; `textured`: samples its picture.
[[nodiscard]] const ShaderBodies& overlayShader(bool clipped = true, bool textured = true);
[[nodiscard]] const ShaderBodies& upscaleShader();

}  // namespace qv::render
