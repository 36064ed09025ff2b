/*
 * Declares the renderer that keeps its resources in id tables and its current frame in a recorder.
 * Two sets of numbers come out of it: counts() adds up over the object's whole life, while
 * lastFrameStats() is rebuilt at each accepted endFrame.
 */
#pragma once
// A renderer with no GL at all, for headless runs and gameplay tests: it checks and counts
// every call exactly like the real one and returns empty pictures.

#include <cstdint>

#include "platform/render/frame_recorder.h"
#include "platform/render/renderer.h"
#include "platform/render/resource_table.h"

namespace qv::render {

// Running totals that are only ever increased, and only after a call has passed its checks.
// Destroying a resource does not lower them.
struct NullRendererCounts {
  std::uint64_t meshesCreated = 0;
  std::uint64_t materialsCreated = 0;
  std::uint64_t texturesCreated = 0;
  std::uint64_t texturesUpdated = 0;
  std::uint64_t batchesBuilt = 0;
  std::uint64_t frames = 0;
  std::uint64_t meshDraws = 0;
  std::uint64_t batchDraws = 0;
  // Quads that reached the overlay, not quads submitted.
  std::uint64_t quads = 0;
  std::uint64_t readbacks = 0;
};

class NullRenderer final : public Renderer {
 public:
  MeshId createMesh(const MeshData& mesh) override;
  void destroyMesh(MeshId mesh) override;
  MaterialId createMaterial(const Material& material) override;
  bool updateMaterial(MaterialId id, const Material& material) override;
  TextureId createTexture(const Image& image, TextureFilter filter) override;
  bool updateTexture(TextureId id, const Image& image) override;
  void destroyTexture(TextureId id) override;
  StaticBatchId buildStaticBatch(std::span<const StaticBatchItem> items) override;
  void destroyStaticBatch(StaticBatchId id) override;

  void beginFrame(const FrameSettings& settings) override;
  void drawMesh(MeshId mesh, MaterialId material, const glm::mat4& model,
                const glm::vec4& tint = glm::vec4(1.0F)) override;
  void drawStaticBatch(StaticBatchId id) override;
  void drawQuads2D(std::span<const Quad2D> quads) override;
  void endFrame() override;

  [[nodiscard]] Image readPixels() override;
  // While a frame is being recorded this still describes the one finished before it.
  [[nodiscard]] FrameStats lastFrameStats() const override { return stats_; }

  [[nodiscard]] const NullRendererCounts& counts() const { return counts_; }
  // The live sizes fall when something is destroyed, so comparing them with the created totals
  // shows what has not been released.
  [[nodiscard]] std::size_t liveMeshes() const { return meshes_.size(); }
  [[nodiscard]] std::size_t liveTextures() const { return textures_.size(); }
  [[nodiscard]] std::size_t liveBatches() const { return batches_.size(); }

 private:
  // Kept in full because building a batch reads the geometry and endFrame asks for triangle
  // counts.
  ResourceTable<MeshId, MeshData> meshes_;
  ResourceTable<MaterialId, Material> materials_;
  // The value carries no information; being in the table is what makes a texture known.
  ResourceTable<TextureId, bool> textures_;
  ResourceTable<StaticBatchId, std::uint64_t> batches_;  // triangles
  FrameRecorder recorder_;
  FrameStats stats_;
  NullRendererCounts counts_;
};

}  // namespace qv::render
