/*
 * Stands in for a drawing backend by keeping resources in tables and recording frames without
 * drawing anything. Create and update calls check their input before they touch a table, and the
 * draw calls ask the recorder to admit them before adding to the current frame. endFrame then
 * works out the frame's statistics from what was recorded, looking meshes and batches up again by
 * id. Draws therefore belong between beginFrame and endFrame, and the resources have to exist by
 * the time they are drawn.
 */
#include "platform/render/null_renderer.h"

#include "platform/log/log.h"
#include "platform/render/static_batch_builder.h"

namespace qv::render {

MeshId NullRenderer::createMesh(const MeshData& mesh) {
  // The check comes before the count and the add, so a refused mesh leaves both untouched and the
  // caller gets a default id.
  if (const std::string problem = describeMeshProblem(mesh); !problem.empty()) {
    log::errorf("createMesh: {}", problem);
    return {};
  }
  ++counts_.meshesCreated;
  return meshes_.add(mesh);
}

void NullRenderer::destroyMesh(MeshId mesh) {
  meshes_.remove(mesh);
}

MaterialId NullRenderer::createMaterial(const Material& material) {
  if (const std::string problem = describeMaterialProblem(material); !problem.empty()) {
    log::errorf("createMaterial: {}", problem);
    return {};
  }
  // A material without a custom texture skips this lookup; one that names a texture needs it to be
  // in the table already, so textures are created first.
  if (material.customTexture.valid() && textures_.find(material.customTexture) == nullptr) {
    log::errorf("createMaterial: texture {} does not exist", material.customTexture.value);
    return {};
  }
  ++counts_.materialsCreated;
  return materials_.add(material);
}

bool NullRenderer::updateMaterial(MaterialId id, const Material& material) {
  Material* slot = materials_.find(id);
  const bool textureMissing =
      material.customTexture.valid() && textures_.find(material.customTexture) == nullptr;
  // All three checks come before the assignment, so a failed update leaves the old material as it
  // was.
  if (slot == nullptr || !describeMaterialProblem(material).empty() || textureMissing) {
    log::errorf("updateMaterial: material {} is unknown or the new values are unusable", id.value);
    return false;
  }
  *slot = material;
  return true;
}

TextureId NullRenderer::createTexture(const Image& image, TextureFilter) {
  if (const std::string problem = describeImageProblem(image); !problem.empty()) {
    log::errorf("createTexture: {}", problem);
    return {};
  }
  ++counts_.texturesCreated;
  // Only the existence of the texture matters here, so the table holds a plain true and neither
  // the pixels nor the filter are kept.
  return textures_.add(true);
}

bool NullRenderer::updateTexture(TextureId id, const Image& image) {
  if (textures_.find(id) == nullptr || !image.valid()) {
    log::errorf("updateTexture: texture {} is unknown or the image is unusable", id.value);
    return false;
  }
  ++counts_.texturesUpdated;
  return true;
}

void NullRenderer::destroyTexture(TextureId id) {
  textures_.remove(id);
}

StaticBatchId NullRenderer::buildStaticBatch(std::span<const StaticBatchItem> items) {
  // The builder reaches meshes and materials through these lookups, which give null for an id that
  // is not in the table.
  const BatchSources sources{
      [this](MeshId id) -> const MeshData* { return meshes_.find(id); },
      [this](MaterialId id) -> const Material* { return materials_.find(id); }};
  BatchGeometry geometry;
  std::string error;
  if (!buildBatchGeometry(items, sources, geometry, error)) {
    log::errorf("buildStaticBatch: {}", error);
    return {};
  }
  ++counts_.batchesBuilt;
  // The geometry is dropped once its triangles are counted: 36 indices make 12 triangles.
  // Destroying a source mesh later does not change this number.
  return batches_.add(geometry.indices.size() / 3);
}

void NullRenderer::destroyStaticBatch(StaticBatchId id) {
  batches_.remove(id);
}

void NullRenderer::beginFrame(const FrameSettings& settings) {
  if (recorder_.begin(settings)) ++counts_.frames;
}

void NullRenderer::drawMesh(MeshId mesh, MaterialId material, const glm::mat4& model,
                            const glm::vec4& tint) {
  const bool known = meshes_.find(mesh) != nullptr && materials_.find(material) != nullptr;
  if (!recorder_.admit(known, "drawMesh")) return;
  recorder_.frame().meshes.push_back({mesh, material, model, tint});
  ++counts_.meshDraws;
}

void NullRenderer::drawStaticBatch(StaticBatchId id) {
  if (!recorder_.admit(batches_.find(id) != nullptr, "drawStaticBatch")) return;
  recorder_.frame().batches.push_back(id);
  ++counts_.batchDraws;
}

void NullRenderer::drawQuads2D(std::span<const Quad2D> quads) {
  // There is no single id to check for a list of quads; appendQuads tests each texture itself.
  if (!recorder_.admit(true, "drawQuads2D")) return;
  OverlayGeometry& overlay = recorder_.frame().overlay;
  const std::uint32_t before = overlay.quadCount();
  appendQuads(
      quads, [this](TextureId id) { return textures_.find(id) != nullptr; }, overlay);
  // Taking the difference counts just the quads that got into the overlay: if 10 are passed and 3
  // are culled or invalid, this adds 7.
  counts_.quads += overlay.quadCount() - before;
}

void NullRenderer::endFrame() {
  // When the recorder refuses the end, the previous frame's statistics stay in place.
  if (!recorder_.end()) return;
  const RecordedFrame& frame = recorder_.frame();
  stats_ = {};
  stats_.meshesDrawn = static_cast<std::uint32_t>(frame.meshes.size());
  stats_.quads = frame.overlay.quadCount();
  // Culled quads are not part of this sum; only refused calls and invalid quads are.
  stats_.rejected = frame.rejected + frame.overlay.invalid;
  // A mesh or batch may have been destroyed after it was drawn this frame.
  for (const MeshDraw& draw : frame.meshes) {
    if (const MeshData* mesh = meshes_.find(draw.mesh)) stats_.triangles += mesh->triangleCount();
  }
  for (StaticBatchId id : frame.batches) {
    if (const std::uint64_t* triangles = batches_.find(id)) stats_.triangles += *triangles;
  }
  stats_.overlayDrawCalls = static_cast<std::uint32_t>(frame.overlay.batches.size());
  // Each mesh draw, static batch and overlay batch counts as one call: 5 meshes, 2 batches and 3
  // overlay batches give 10.
  stats_.drawCalls = stats_.meshesDrawn + static_cast<std::uint32_t>(frame.batches.size()) +
                     stats_.overlayDrawCalls;
}

Image NullRenderer::readPixels() {
  ++counts_.readbacks;
  return {};
}

}  // namespace qv::render
