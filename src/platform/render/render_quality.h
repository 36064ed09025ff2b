#pragma once
// The quality ladder: what each step of Low, Medium and High costs the renderer, and a first
// guess of the step a device can carry. The game's Graphics setting adds "Auto", which starts
// from the guess and lets the frame-time governor move along the ladder.

#include <optional>
#include <string>
#include <string_view>

namespace qv::render {

enum class RenderQuality { low = 0, medium = 1, high = 2 };

inline constexpr int kQualityLevels = 3;

struct QualityProfile {
  // The world is drawn at this share of the window's pixels on each axis and scaled up; the UI
  // is always drawn at full size, so its text stays sharp.
  float renderScale = 1.0F;
  int shadowMapSize = 2048;  // 0: no shadows
  bool softShadows = true;   // four filtered taps instead of one
  // Lighting per corner instead of per pixel: the same on flat faces, except that highlights
  // and fog are interpolated across a face.
  bool perVertexLighting = false;
  // Things whose nearest point is farther than this share of the fog's end are drawn not at all:
  // fog has all but swallowed them.
  float drawDistanceOfFogEnd = 1.0F;
  // The shadow map covers this share of the scene's shadow radius around the focus: fewer
  // casters and sharper texels near the car, no shadows far off.
  float shadowRadiusShare = 1.0F;
  // Textures of the world blend two mipmap levels; off, each pixel reads the nearer level only.
  bool trilinear = true;
};

[[nodiscard]] QualityProfile profileFor(RenderQuality quality);
[[nodiscard]] std::string_view qualityName(RenderQuality quality);
[[nodiscard]] std::optional<RenderQuality> qualityFromName(std::string_view name);
[[nodiscard]] RenderQuality stepDown(RenderQuality quality);
[[nodiscard]] RenderQuality stepUp(RenderQuality quality);

// The Graphics setting as stored: Auto or a fixed step; anything else reads as Auto.
enum class GraphicsChoice { automatic = 0, low = 1, medium = 2, high = 3 };
[[nodiscard]] GraphicsChoice graphicsChoiceFromStored(int stored);
[[nodiscard]] std::string_view graphicsChoiceName(GraphicsChoice choice);
[[nodiscard]] std::optional<RenderQuality> fixedQuality(GraphicsChoice choice);

// Cores this process may run on, or fewer when software GL is told to use fewer threads.
[[nodiscard]] unsigned drawingThreads();

// The step to start from on a device: software GL with few cores starts low; a real GPU high.
[[nodiscard]] RenderQuality guessQuality(std::string_view rendererName, unsigned cores);

// The step a Graphics choice starts on: the fixed step, else High where the quality does not
// follow the frame times, else the device's guess.
[[nodiscard]] RenderQuality startingQuality(GraphicsChoice choice, bool adaptive,
                                            std::string_view rendererName, unsigned cores);

}  // namespace qv::render
