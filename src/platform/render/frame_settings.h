#pragma once
// Everything about a frame that is not a draw: where the camera is, where the sun is, what
// the sky and the air look like. Colours are sRGB. The defaults give a clear afternoon.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>

namespace qv::render {

struct FrameSettings {
  glm::ivec2 viewportSize{1280, 720};  // drawable pixels of the window
  // The coordinate space of the 2D overlay; zero means the viewport's pixels. On a high-DPI
  // screen the UI passes the window size here and keeps working in window pixels.
  glm::ivec2 overlaySize{0, 0};

  glm::mat4 view{1.0F};
  glm::mat4 projection{1.0F};

  glm::vec3 directionToSun{0.45F, 0.8F, 0.35F};  // from the ground towards the sun
  glm::vec3 sunColor{1.0F, 0.96F, 0.88F};
  float sunIntensity = 2.6F;
  glm::vec3 ambientSky{0.55F, 0.66F, 0.8F};
  glm::vec3 ambientGround{0.36F, 0.33F, 0.3F};
  float ambientIntensity = 0.6F;

  glm::vec3 fogColor{0.74F, 0.82F, 0.9F};
  float fogStart = 60.0F;  // metres from the camera
  float fogEnd = 260.0F;

  bool drawSky = true;
  glm::vec3 skyZenith{0.28F, 0.5F, 0.82F};
  glm::vec3 skyHorizon{0.76F, 0.85F, 0.93F};
  glm::vec4 clearColor{0.0F, 0.0F, 0.0F, 1.0F};  // seen only where the sky is off
  float time = 0.0F;  // seconds of game time, wrapped at an hour: moves the water

  // The shadow map covers a square of this radius around the focus (usually the player's
  // car); a radius of zero turns shadows off.
  glm::vec3 shadowFocus{0.0F};
  float shadowRadius = 40.0F;

  // Every draw of the frame goes through with its pixels cut to one: software GL builds the
  // code for each state a draw needs the first time it meets it, and a covered frame can pay
  // for that instead of the first one shown.
  bool warmUpOnly = false;
};

// Explains why the settings cannot make a frame (viewport, matrices, fog range); empty when
// they can.
[[nodiscard]] std::string describeFrameProblem(const FrameSettings& settings);

struct FrameStats {
  std::uint32_t drawCalls = 0;  // every draw issued: shadow, world, sky and overlay
  std::uint32_t shadowDrawCalls = 0;
  std::uint32_t overlayDrawCalls = 0;
  std::uint64_t triangles = 0;    // in the world and overlay passes (not the shadow map)
  std::uint32_t meshesDrawn = 0;  // drawMesh calls that survived culling
  std::uint32_t meshesCulled = 0;
  std::uint32_t quads = 0;
  std::uint32_t rejected = 0;  // draws refused for a bad id or outside a frame
  // The world's pixels that passed the depth test, the frame before (see Renderer::countFill).
  std::uint64_t worldSamples = 0;
};

}  // namespace qv::render
