#pragma once
// The drawing device the game talks to. A frame is beginFrame, any number of draws, endFrame;
// draws are recorded and run in endFrame in a fixed order: shadow map, opaque world, sky,
// see-through world (far to near), then the 2D overlay in submission order.
//
// Every call accepts bad input: a failed create returns the zero id and logs why, and a draw
// with an unknown id or outside a frame is skipped and counted in FrameStats::rejected.

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <span>
#include <string>

#include "platform/render/frame_settings.h"
#include "platform/render/handles.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/mesh_data.h"
#include "platform/render/quad2d.h"
#include "platform/render/render_quality.h"

namespace qv::render {

enum class TextureFilter { linear, nearest };

// One piece of a level's unmoving scenery.
struct StaticBatchItem {
  MeshId mesh;
  MaterialId material;
  glm::mat4 transform{1.0F};
  glm::vec4 tint{1.0F};
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual MeshId createMesh(const MeshData& mesh) = 0;
  virtual void destroyMesh(MeshId mesh) = 0;

  virtual MaterialId createMaterial(const Material& material) = 0;
  virtual bool updateMaterial(MaterialId id, const Material& material) = 0;

  virtual TextureId createTexture(const Image& image, TextureFilter filter) = 0;
  // A new size is fine; the filter stays.
  virtual bool updateTexture(TextureId id, const Image& image) = 0;
  // A one-channel coverage picture (glyphs): it draws as white with that alpha, times the
  // quad's colour. Updating takes a coverage picture again, of any size.
  virtual TextureId createCoverageTexture(const CoverageView& image, TextureFilter filter) = 0;
  virtual bool updateCoverageTexture(TextureId id, const CoverageView& image) = 0;
  virtual void destroyTexture(TextureId id) = 0;

  // Merges the items into a few buffers (one draw per material). The meshes may be destroyed
  // afterwards; the batch keeps its own copy. Colours and textures of its materials may still
  // change, but whether each one is see-through or casts a shadow is fixed at build time.
  virtual StaticBatchId buildStaticBatch(std::span<const StaticBatchItem> items) = 0;
  virtual void destroyStaticBatch(StaticBatchId id) = 0;

  virtual void beginFrame(const FrameSettings& settings) = 0;
  virtual void drawMesh(MeshId mesh, MaterialId material, const glm::mat4& model,
                        const glm::vec4& tint = glm::vec4(1.0F)) = 0;
  virtual void drawStaticBatch(StaticBatchId id) = 0;
  // Quads are copied; the span may go away after the call.
  virtual void drawQuads2D(std::span<const Quad2D> quads) = 0;
  virtual void endFrame() = 0;

  // A step of the quality ladder for the frames that follow; devices without one ignore it.
  virtual void setQuality(RenderQuality quality) { (void)quality; }
  [[nodiscard]] virtual RenderQuality quality() const { return RenderQuality::high; }
  // Starts, on other threads, work the first frames of later scenes would otherwise do (the
  // surface pictures), so that loads stall less; devices without any ignore it.
  virtual void prepareAhead() {}
  // Counts the world's shaded pixels into FrameStats::worldSamples (for benchmarks).
  virtual void countFill(bool on) { (void)on; }
  // The drawing device's own name ("llvmpipe ..."), for a first guess of the quality.
  [[nodiscard]] virtual std::string deviceName() const { return {}; }

  // The finished frame, top row first; empty when there is no picture.
  [[nodiscard]] virtual Image readPixels() = 0;
  [[nodiscard]] virtual FrameStats lastFrameStats() const = 0;
};

}  // namespace qv::render
