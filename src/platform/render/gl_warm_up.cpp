// Warming the world's programs up behind a screen that shows no world.
//
// llvmpipe compiles a program's code for the state it is drawn with the first time it is
// drawn: 3 to 8 ms a program on a phone-class pair of cores, about 25 ms for the world's
// programs and the sky all at once, which used to land on the first frame of the menu. Drawn one
// a frame into a single scissored pixel under a splash (which covers it), they are compiled
// there, where each frame has time to spare.

#include <epoxy/gl.h>

#include "platform/render/gl_renderer.h"
#include "platform/render/gl_resources.h"
#include "platform/render/primitives.h"

namespace qv::render {
namespace {

// The first frames of a splash upload its sprites and glyphs and compile the UI's own
// programs: the warm-up waits until they are done.
constexpr int kWarmUpDelayFrames = 30;
// Unlit and lit, each without and with a texture, each opaque and blended; then the sky.
constexpr int kLitSteps = 8;
constexpr int kWarmUpSteps = kLitSteps + 1;

}  // namespace

void GlRenderer::startWarmUp() {
  if (warmUpStep_ == kWarmUpNotStarted) warmUpStep_ = -kWarmUpDelayFrames;
}

void GlRenderer::warmUpNextProgram(const FrameSettings& s, const glm::mat4& viewProjection) {
  if (warmUpStep_ == kWarmUpNotStarted || warmUpStep_ > kWarmUpSteps) return;
  const int step = warmUpStep_++;
  if (step < 0) return;
  if (step == 0) {  // a frame of its own: building the programs costs about as much as one
    if (!ensureWorldPrograms(shadowMapSize() > 0)) warmUpStep_ = kWarmUpSteps + 1;
    if (shadowMapSize() > 0) shadowDepthProgram();
    if (profile_.renderScale < 1.0F) upscaleProgram();
    return;
  }
  if (!worldProgramsWanted_) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  if (step == kWarmUpSteps) {
    renderSky(s, viewProjection);
  } else {
    drawWarmUpMesh(step - 1);
  }
  glDisable(GL_SCISSOR_TEST);
  // What the world's passes start from (see clearWorldTarget).
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  currentWorld_ = nullptr;
}

void GlRenderer::drawWarmUpMesh(int step) {
  const bool blended = step % 2 == 1;
  const bool withTexture = (step / 2) % 2 == 1;
  const LitVariant variant = step < 4              ? LitVariant::unlit
                             : shadowMapSize() > 0 ? LitVariant::shadowed
                                                   : LitVariant::unshadowed;
  if (!warmUpMesh_.valid()) warmUpMesh_ = createMesh(makeBox({1.0F, 1.0F, 1.0F}));
  const GpuMesh* mesh = meshes_.find(warmUpMesh_);
  if (mesh == nullptr) return;
  if (withTexture && warmUpTexture_ == 0) {
    // Sampled as the surface pictures are, so the code compiled is the code they will use.
    const std::vector<Image> levels{Image(2, 2, {128, 128, 128, 255}),
                                    Image(1, 1, {128, 128, 128, 255})};
    warmUpTexture_ = uploadMipChain(levels, worldSampling());
  }
  // The step may have changed since the programs were built: build what it draws with.
  const std::size_t slot = static_cast<std::size_t>(variant) * 2 + (withTexture ? 1U : 0U);
  if (!ensureWorldPrograms(shadowMapSize() > 0)) return;
  WorldProgram& w = world_[slot];
  w.program->use();
  Material look;
  look.unlit = variant == LitVariant::unlit;
  applyMaterial(w, look, glm::vec4(1.0F));
  glBindTexture(GL_TEXTURE_2D, withTexture ? warmUpTexture_ : whiteTexture_);
  boundAlbedo_ = 0;
  if (blended) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  }
  applyIdentityModel(w);
  glBindVertexArray(mesh->geometry.vao);
  glDrawElements(GL_TRIANGLES, mesh->geometry.indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace qv::render
