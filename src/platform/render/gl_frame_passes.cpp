// The passes of one frame, in the order the renderer promises: shadow map, opaque world, sky,
// see-through world (far to near), 2D overlay.

#include <glm/common.hpp>
#include <glm/exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <algorithm>

#include "platform/log/log.h"
#include "platform/render/frustum.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/shadow_fit.h"
#include "platform/render/sky_region.h"

namespace qv::render {

// The culled and sorted draw lists of one frame. collectDraws fills them, then renderShadowPass
// and renderWorldPass walk the same lists and skip entries whose flag for that pass is off. The
// pointers come from find() on the renderer's stores, so a pass must not outlive the frame or be
// kept across a change to those stores; renderFrame holds it as a local.
struct GlRenderer::MeshPass {
  struct Item {
    const GpuMesh* mesh;
    const Material* material;
    MaterialId materialId;
    glm::mat4 model;
    glm::vec4 tint;
    float distance;  // to its nearest point
    bool mirrored;
    // The two flags are independent: a tower behind the camera can have inShadow set and inView
    // clear, because its shadow still falls into the picture.
    bool inView;
    bool inShadow;
  };
  struct BatchItem {
    const GpuBatch* batch;
    float distance;  // to its nearest point
    bool inView;
    bool inShadow;
  };
  std::vector<Item> opaque;
  std::vector<Item> blended;
  std::vector<BatchItem> batches;
};

namespace {

// A 2.2 power stands in for the sRGB curve, so 0.5 becomes about 0.22. Negative channels are
// raised to zero first, since pow of a negative base with a fractional exponent is undefined.
glm::vec3 toLinear(const glm::vec3& c) {
  return glm::pow(glm::max(c, glm::vec3(0.0F)), glm::vec3(2.2F));
}

// The length of each of the first three columns is the scale along that model axis. Taking the
// largest keeps a bounding sphere big enough under uneven scale: with scales 1, 3 and 2, a radius
// of 2 becomes 6.
float largestScale(const glm::mat4& m) {
  return std::max(
      {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

void* indexOffset(std::uint32_t index) {
  // GL takes an offset into the bound index buffer as a pointer.
  return reinterpret_cast<void*>(  // NOLINT(performance-no-int-to-ptr)
      static_cast<std::size_t>(index) * sizeof(std::uint32_t));
}

// Casters well above the focus (towers beside a car park) still throw their shadow into it;
// higher than this, the low sun's shadow of a roof falls outside the map anyway.
constexpr float kMinCasterHeight = 30.0F;
// Shadows are caught on ground down to this far below the focus (ramps, kerbs, a lower street).
constexpr float kShadowGroundBelowFocus = 2.0F;

}  // namespace

// Turns the recorded draws into the lists of one pass: looks up each id, tests its bounding sphere
// against the camera and the light, and sorts what is left. With `shadowed` false no entry gets
// inShadow, whatever the light's matrix holds.
void GlRenderer::collectDraws(const RecordedFrame& frame, MeshPass& pass, bool shadowed,
                              const glm::mat4& lightViewProjection) {
  const FrameSettings& s = frame.settings;
  // The last column of the inverted view matrix is the camera's position in the world.
  const glm::vec3 camera = glm::vec3(glm::inverse(s.view)[3]);
  const Frustum viewVolume(s.projection * s.view);
  const Frustum shadowVolume(lightViewProjection);
  // Past this the fog has all but swallowed a thing: it is not drawn, nor its shadow.
  const float drawDistance = s.fogEnd * profile_.drawDistanceOfFogEnd;
  const auto beyondSight = [&](const glm::vec3& centre, float radius) {
    // Subtracting the radius measures to the nearest point of the sphere, so something large stays
    // while its near side is within range, even if its centre is not.
    return glm::distance(centre, camera) - radius > drawDistance;
  };
  // A caster counts only if its shadow may fall where the camera looks: its sphere swept away
  // from the sun down to the ground around the focus (a little below it, for slopes).
  const glm::vec3 toSun = glm::normalize(s.directionToSun);
  const float groundY = s.shadowFocus.y - kShadowGroundBelowFocus;
  const auto castsInView = [&](const glm::vec3& centre, float radius) {
    // The height from the sphere's top to the catching ground, divided by the sun's vertical part,
    // is the length of the shadow's path. A top 10 above that ground with toSun.y at 0.5 gives 20.
    // The floor of 0.2 limits the sweep to five times the height when the sun is low or below the
    // horizon, and a sphere wholly below the ground is not swept at all.
    const float drop = std::max(centre.y + radius - groundY, 0.0F) / std::max(toSun.y, 0.2F);
    return viewVolume.mayContainSwept(centre, centre - toSun * drop, radius);
  };
  for (const MeshDraw& draw : frame.meshes) {
    const GpuMesh* mesh = meshes_.find(draw.mesh);
    const Material* material = materials_.find(draw.material);
    if (mesh == nullptr || material == nullptr) {  // destroyed after it was drawn
      ++stats_.rejected;
      continue;
    }
    const glm::vec3 centre = glm::vec3(draw.model * glm::vec4(mesh->centre, 1.0F));
    const float radius = mesh->radius * largestScale(draw.model);
    // A tint alone can make an opaque material see-through. Such a draw moves to the blended list
    // and, like other blended meshes, casts no shadow.
    const bool blended = material->blended() || draw.tint.a < 1.0F;
    const bool far = beyondSight(centre, radius);
    const bool inView = !far && viewVolume.mayContainSphere(centre, radius);
    // Both volume tests are needed: the sphere must reach the shadow map's volume, and its swept
    // shadow must reach the camera's. Passing just one would still cost a draw whose shadow is not
    // seen.
    const bool inShadow = shadowed && !far && !blended && material->castsShadow &&
                          shadowVolume.mayContainSphere(centre, radius) &&
                          castsInView(centre, radius) && !hugsTheGround(mesh->bounds, draw.model);
    // An off-screen caster is kept here for the shadow pass. It then counts neither as culled nor,
    // further down, as drawn.
    if (!inView && !inShadow) {
      ++stats_.meshesCulled;
      continue;
    }
    // A negative determinant means the model matrix mirrors the mesh, which reverses the winding
    // of its triangles; applyModel switches the front face to match.
    const bool mirrored = glm::determinant(glm::mat3(draw.model)) < 0.0F;
    (blended ? pass.blended : pass.opaque)
        .push_back({mesh, material, draw.material, draw.model, draw.tint,
                    glm::distance(centre, camera) - radius, mirrored, inView, inShadow});
    if (inView) ++stats_.meshesDrawn;
  }
  for (StaticBatchId id : frame.batches) {
    const GpuBatch* batch = batches_.find(id);
    if (batch == nullptr) {
      ++stats_.rejected;
      continue;
    }
    const bool far = beyondSight(batch->centre, batch->radius);
    // Unlike meshes, a batch is listed even when both of its flags come out false, and it is not
    // counted as culled. A non-empty batch list therefore does not mean that anything in it is
    // visible.
    pass.batches.push_back({batch, glm::distance(batch->centre, camera) - batch->radius,
                            !far && viewVolume.mayContainSphere(batch->centre, batch->radius),
                            shadowed && !far &&
                                shadowVolume.mayContainSphere(batch->centre, batch->radius) &&
                                castsInView(batch->centre, batch->radius)});
  }
  // Near to far, so the depth test spares the shading of what is hidden behind; the unlit
  // program is kept apart so it is switched to once.
  std::sort(pass.opaque.begin(), pass.opaque.end(), [](const auto& a, const auto& b) {
    // When the flags differ this is true just for a lit `a`, so lit draws come before unlit ones
    // whatever their distance; the distance decides within each group.
    if (a.material->unlit != b.material->unlit) return b.material->unlit;
    return a.distance < b.distance;
  });
  std::sort(pass.batches.begin(), pass.batches.end(),
            [](const auto& a, const auto& b) { return a.distance < b.distance; });
  // Blending depends on order, so the farthest goes first. The stable sort keeps draws at equal
  // distance in the order they were recorded, which stops them from swapping between frames.
  std::stable_sort(pass.blended.begin(), pass.blended.end(),
                   [](const auto& a, const auto& b) { return a.distance > b.distance; });
}

// Prepares the bound framebuffer and the state the opaque pass starts from. The write masks come
// before glClear because the clear obeys them: with depth writes still off, the old depth would
// survive.
void GlRenderer::clearWorldTarget(const FrameSettings& s, glm::ivec2 size) {
  glViewport(0, 0, size.x, size.y);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Under the sky's region the sky would be the fog's colour: the clear gives it for nothing.
  const glm::vec4 clear = s.drawSky ? glm::vec4(s.fogColor, 1.0F) : s.clearColor;
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws one recorded frame from start to end. The order carries meaning: the shadow map must exist
// before the world samples it, the sky fills what the opaque world left open, blended surfaces
// need both behind them, and the overlay goes last at the window's own size.
void GlRenderer::renderFrame(const RecordedFrame& frame) {
  const FrameSettings& s = frame.settings;
  stats_ = {};
  stats_.rejected = frame.rejected + frame.overlay.invalid;
  const glm::mat4 viewProjection = s.projection * s.view;
  const float shadowRadius = s.shadowRadius * profile_.shadowRadiusShare;
  // shadowDepthProgram() stands last because it builds the program on its first call; a frame with
  // no shadow radius or no map never gets that far.
  const bool shadowed =
      shadowRadius > 0.0F && shadowMapSize() > 0 && shadowDepthProgram() != nullptr;
  // The caster height handed to the fit is at least 30: a shadow radius of 20 gives 30, a radius
  // of 50 gives 50.
  const ShadowProjection shadow =
      shadowed ? fitShadowProjection(s.directionToSun, s.shadowFocus, shadowRadius, shadowMapSize(),
                                     std::max(kMinCasterHeight, shadowRadius))
               : ShadowProjection{};
  // The scissor stays on through all the passes and cuts each, clears included, to one pixel. The
  // draws still reach the driver with their programs, but almost nothing is filled. It is switched
  // off again at the end of the frame.
  if (s.warmUpOnly) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
  }
  MeshPass pass;
  collectDraws(frame, pass, shadowed, shadow.viewProjection);
  const bool drawsWorld = !pass.opaque.empty() || !pass.blended.empty() || !pass.batches.empty();
  // If the programs cannot be built the lists are emptied instead of the frame being dropped: the
  // sky and the overlay still appear, and the shadow pass merely clears its map.
  if (drawsWorld && !ensureWorldPrograms(shadowed)) pass = {};
  if (shadowed) renderShadowPass(pass, shadow.viewProjection);

  // Below full size the world goes to its own framebuffer and is scaled up (filtered) into the
  // window; the UI is drawn on top at the window's own size.
  const glm::ivec2 full = s.viewportSize;
  // Rounds to whole pixels and never goes below one, as a framebuffer of size zero cannot be used.
  // A width of 1281 at scale 0.75 gives 960.75, hence 961.
  const glm::ivec2 scaled =
      glm::max(glm::ivec2(glm::round(glm::vec2(full) * profile_.renderScale)), glm::ivec2(1));
  // Zero is the window's own framebuffer. It is used at full scale, without an upscale program, or
  // when sceneTarget fails, and the world is then drawn at full size. The program is asked for
  // first so that no target is allocated that could not be shown.
  const GLuint target = scaled != full && upscaleProgram() != nullptr ? sceneTarget(scaled) : 0;
  const glm::ivec2 worldSize = target != 0 ? scaled : full;
  // This has to follow the shadow pass and sceneTarget, both of which can leave another
  // framebuffer bound. clearWorldTarget then replaces the shadow map's viewport.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  clearWorldTarget(s, worldSize);

  // Maps clip coordinates from -1..1 to the 0..1 of texture lookups on all three axes: -1 becomes
  // 0, 0 becomes 0.5 and 1 stays 1. The scale acts first, then the shift.
  const glm::mat4 toTexture = glm::translate(glm::mat4(1.0F), glm::vec3(0.5F)) *
                              glm::scale(glm::mat4(1.0F), glm::vec3(0.5F));
  // useWorldProgram reads this to choose between the shadowed and unshadowed variants, so it must
  // be set before the first world draw.
  frameShadowed_ = shadowed;
  if (worldProgramsWanted_) {
    setFrameUniforms(s, viewProjection, toTexture * shadow.viewProjection, shadow.texelWorldSize,
                     shadow.depthRange);
  }
  if (!drawsWorld) warmUpNextProgram(s, viewProjection);
  // The count spans the opaque world, the sky and the blended world; the upscale and the overlay
  // fall outside it.
  fill_.begin();
  renderWorldPass(pass, false);
  if (s.drawSky) renderSky(s, viewProjection);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that an opaque target stays opaque: a 0.5 surface over alpha 1
  // gives 0.5 + 0.5 = 1. Using the source alpha there as well would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // See-through surfaces are still tested against the opaque depth but do not write their own, so
  // they cannot block another blended surface drawn after them.
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LESS);
  renderWorldPass(pass, true);
  fill_.end();
  stats_.worldSamples = fill_.last();
  glDepthMask(GL_TRUE);
  if (target != 0) renderUpscale(full);
  renderOverlay(frame);

  // The element buffer binding belongs to the bound vertex array, so leaving one bound would let a
  // later index upload change it.
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  lastViewport_ = s.viewportSize;
  frameRendered_ = true;
  // GL keeps an error until it is read, so the code reported here may also come from a call made
  // before this frame, such as an upload.
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    log::errorf("renderer: GL error 0x{:x} during the frame", error);
  }
}

// Draws the casters' depth as seen from the sun. Call it only for a shadowed frame, since it uses
// shadowFbo_ and shadowDepth_ without checking them. Blended meshes are not visited.
void GlRenderer::renderShadowPass(const MeshPass& pass, const glm::mat4& lightViewProjection) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowMapSize(), shadowMapSize());
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Both sides cast: single-sided signs and leaves still shade the ground.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5F, 2.0F);  // slope-scaled, on top of the shader's normal offset
  shadowDepth_->use();
  glUniformMatrix4fv(shadowU_.lightViewProjection, 1, GL_FALSE,
                     glm::value_ptr(lightViewProjection));
  for (const MeshPass::Item& item : pass.opaque) {
    if (!item.inShadow) continue;
    glUniformMatrix4fv(shadowU_.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glBindVertexArray(item.mesh->geometry.vao);
    glDrawElements(GL_TRIANGLES, item.mesh->geometry.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.shadowDrawCalls;
  }
  // A batch's vertices are already in world space, so a single identity matrix serves all the
  // batches.
  const glm::mat4 identity(1.0F);
  glUniformMatrix4fv(shadowU_.model, 1, GL_FALSE, glm::value_ptr(identity));
  for (const MeshPass::BatchItem& item : pass.batches) {
    if (!item.inShadow || item.batch->casterIndexCount == 0) continue;
    glBindVertexArray(item.batch->geometry.vao);
    // Starting at offset zero with casterIndexCount relies on the batch's index buffer holding its
    // casters first; whatever lies after them casts no shadow.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.batch->casterIndexCount),
                   GL_UNSIGNED_INT, nullptr);
    ++stats_.shadowDrawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  stats_.drawCalls += stats_.shadowDrawCalls;
}

// Gives each built world program the values that hold for the whole frame. Uniforms belong to the
// program object, so setting them on one would leave the others with an earlier frame's camera and
// light.
void GlRenderer::setFrameUniforms(const FrameSettings& s, const glm::mat4& viewProjection,
                                  const glm::mat4& shadowMatrix, float texelWorld,
                                  float depthRange) {
  const glm::vec3 toSun = glm::normalize(s.directionToSun);
  const glm::vec3 sunLight = toLinear(s.sunColor) * s.sunIntensity;
  const glm::vec3 sky = toLinear(s.ambientSky) * s.ambientIntensity;
  const glm::vec3 ground = toLinear(s.ambientGround) * s.ambientIntensity;
  // Lit per corner, the pixel mixes its fog in sRGB.
  const glm::vec3 fog = profile_.perVertexLighting ? s.fogColor : toLinear(s.fogColor);
  const glm::vec3 camera = glm::vec3(glm::inverse(s.view)[3]);
  for (WorldProgram& w : world_) {
    if (!w.program) continue;
    const LitUniforms& u = w.u;
    // Forgetting the last look and model makes the first draw with this program upload them again.
    w.look.reset();
    w.identityModel = false;
    w.program->use();
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(u.toSun, 1, glm::value_ptr(toSun));
    glUniform3fv(u.sunLight, 1, glm::value_ptr(sunLight));
    glUniform3fv(u.ambientSky, 1, glm::value_ptr(sky));
    glUniform3fv(u.ambientGround, 1, glm::value_ptr(ground));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(fog));
    // The second value is the reciprocal of the fog's length, which saves the shader a division:
    // fog from 50 to 250 gives 50 and 0.005. The two distances must differ.
    glUniform2f(u.fogRange, s.fogStart, 1.0F / (s.fogEnd - s.fogStart));
    glUniform3fv(u.cameraPos, 1, glm::value_ptr(camera));
    glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    // The guards cover a frame without shadows, where the map size may be 0: the texel size then
    // becomes 1 and a zero depth range gives 0 instead of dividing by zero.
    glUniform3f(u.shadowTexel, 1.0F / static_cast<float>(std::max(shadowMapSize(), 1)), texelWorld,
                depthRange > 0.0F ? 1.0F / depthRange : 0.0F);
    glUniform1i(u.albedo, 0);
    glUniform1i(u.shadowMap, 1);
    glUniform3fv(u.skyZenith, 1, glm::value_ptr(s.skyZenith));
    glUniform3fv(u.skyHorizon, 1, glm::value_ptr(s.skyHorizon));
    glUniform1f(u.time, s.time);
  }
  // The loop leaves its last program bound behind useWorldProgram's back, so the cached pointer is
  // cleared to force a bind on the next draw.
  currentWorld_ = nullptr;
  // The shadow map has texture unit 1 to itself. Unit 0 must be active again afterwards, because
  // applyMaterial binds the albedo texture without choosing a unit.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
}

// Picks the slot variant * 2 + textured, the layout buildWorldProgram decodes; variant 1 with a
// texture is slot 3. Unlit wins over the shadow choice. The slot must already be built, which
// renderFrame ensures before it passes on any draws.
GlRenderer::WorldProgram& GlRenderer::useWorldProgram(const Material& material) {
  const LitVariant variant = material.unlit   ? LitVariant::unlit
                             : frameShadowed_ ? LitVariant::shadowed
                                              : LitVariant::unshadowed;
  WorldProgram& wanted =
      world_[static_cast<std::size_t>(variant) * 2 + (textured(material) ? 1U : 0U)];
  if (&wanted != currentWorld_) {
    wanted.program->use();
    currentWorld_ = &wanted;
  }
  return wanted;
}

// A built-in texture kind takes precedence over a custom texture. White is the fallback for both,
// so a custom texture destroyed after the material was made still leaves something valid to bind.
GLuint GlRenderer::textureFor(const Material& material) const {
  if (material.texture != TextureKind::none) {
    const GLuint id = procedural_[static_cast<std::size_t>(material.texture)];
    return id != 0 ? id : whiteTexture_;
  }
  if (const GpuTexture* custom = textures_.find(material.customTexture)) return custom->id;
  return whiteTexture_;
}

// Uploads just what differs from the previous draw. The tint is multiplied into the colour before
// the comparison, so one material with two tints counts as two looks. The look is remembered per
// program, while texture and culling are GL state shared by all programs and are tracked in the
// renderer.
void GlRenderer::applyMaterial(WorldProgram& program, const Material& m, const glm::vec4& tint) {
  Material look = m;
  look.baseColor *= tint;
  if (program.look != look) {
    const LitUniforms& u = program.u;
    const glm::vec3 emissive = toLinear(m.emissive);
    glUniform4fv(u.baseColor, 1, glm::value_ptr(look.baseColor));
    glUniform3fv(u.emissive, 1, glm::value_ptr(emissive));
    glUniform1f(u.specular, m.specular);
    glUniform1f(u.textureScale, m.textureScale);
    glUniform4fv(u.damage, 1, glm::value_ptr(m.damage));
    glUniform1f(u.skyReflect, m.skyReflect);
    glUniform3f(u.drift, m.drift.x, m.drift.y, m.swell);
    program.look = look;
  }
  if (const GLuint texture = textureFor(m); texture != boundAlbedo_) {
    glBindTexture(GL_TEXTURE_2D, texture);
    boundAlbedo_ = texture;
  }
  // 1 stands for culling back faces and 2 for no culling. The 0 that renderWorldPass sets matches
  // neither, so the first draw of a pass sets the state for certain.
  if (const int cull = m.doubleSided ? 2 : 1; cull != cullState_) {
    if (m.doubleSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
    }
    cullState_ = cull;
  }
}

// Normals need the inverse transpose to stay perpendicular under uneven scale: stretching x by 2
// must halve a normal's x part. The model's upper 3x3 part must therefore be invertible, so no
// axis may be scaled to zero.
void GlRenderer::applyModel(WorldProgram& program, const glm::mat4& model, bool mirrored) {
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  if (const GLenum front = mirrored ? GL_CW : GL_CCW; front != frontFace_) {
    glFrontFace(front);
    frontFace_ = front;
  }
  glUniformMatrix4fv(program.u.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(program.u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  program.identityModel = false;
}

void GlRenderer::applyIdentityModel(WorldProgram& program) {
  // The winding is checked before the early return because it is global: a mirrored mesh drawn
  // with another program may have left it clockwise although this program still holds the
  // identity.
  if (frontFace_ != GL_CCW) {
    glFrontFace(GL_CCW);
    frontFace_ = GL_CCW;
  }
  if (program.identityModel) return;
  const glm::mat4 identity(1.0F);
  const glm::mat3 identity3(1.0F);
  glUniformMatrix4fv(program.u.model, 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix3fv(program.u.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity3));
  program.identityModel = true;
}

// Called twice per frame, for opaque and then for blended geometry; the caller sets blending and
// depth writes. Single meshes go first, followed by the batch groups that match `blended`.
void GlRenderer::renderWorldPass(const MeshPass& pass, bool blended) {
  const auto& items = blended ? pass.blended : pass.opaque;
  // Other passes (the sky, the overlay) leave their own texture and culling behind.
  boundAlbedo_ = 0;
  cullState_ = 0;
  frontFace_ = GL_CCW;
  glFrontFace(GL_CCW);
  for (const MeshPass::Item& item : items) {
    if (!item.inView) continue;
    WorldProgram& program = useWorldProgram(*item.material);
    applyMaterial(program, *item.material, item.tint);
    applyModel(program, item.model, item.mirrored);
    glBindVertexArray(item.mesh->geometry.vao);
    glDrawElements(GL_TRIANGLES, item.mesh->geometry.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<std::uint64_t>(item.mesh->geometry.indexCount) / 3;
  }
  // Ground layers wait until what stands on them is drawn, then go highest first.
  std::vector<FloorDraw> floors;
  for (std::size_t b = 0; b < pass.batches.size(); ++b) {
    const MeshPass::BatchItem& item = pass.batches[b];
    if (!item.inView) continue;
    glBindVertexArray(item.batch->geometry.vao);
    for (std::size_t g = 0; g < item.batch->groups.size(); ++g) {
      const BatchGroup& group = item.batch->groups[g];
      if (group.blended != blended) continue;
      // A group without a layer entry gets a default GroupLayer, so the list of layers may be
      // shorter than the list of groups.
      const GroupLayer layer = g < item.batch->layers.size() ? item.batch->layers[g] : GroupLayer{};
      if (!blended && layer.floor) {
        floors.push_back({b, g, layer.top, item.distance});
        continue;
      }
      drawBatchGroup(group);
    }
  }
  orderFloors(floors);
  for (const FloorDraw& floor : floors) {
    const GpuBatch& batch = *pass.batches[floor.batch].batch;
    // After sorting, neighbouring floors can come from different batches, so each one binds its
    // own vertex array again.
    glBindVertexArray(batch.geometry.vao);
    drawBatchGroup(batch.groups[floor.group]);
  }
  if (frontFace_ != GL_CCW) glFrontFace(GL_CCW);
  frontFace_ = GL_CCW;
}

// The caller must have bound the batch's vertex array, because firstIndex counts within that
// batch's index buffer. A group whose material has since been destroyed is skipped without being
// counted as rejected.
void GlRenderer::drawBatchGroup(const BatchGroup& group) {
  const Material* material = materials_.find(group.material);
  if (material == nullptr) return;
  WorldProgram& program = useWorldProgram(*material);
  applyIdentityModel(program);
  if (group.colourInVertices) {
    Material look = *material;
    // The vertices already carry the material's colour, so it is replaced by white here to avoid
    // applying it twice; 0.5 would otherwise darken to 0.25. The alpha still comes from the
    // material.
    look.baseColor = glm::vec4(glm::vec3(1.0F), material->baseColor.a);
    applyMaterial(program, look, glm::vec4(1.0F));
  } else {
    applyMaterial(program, *material, glm::vec4(1.0F));
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(group.indexCount), GL_UNSIGNED_INT,
                 indexOffset(group.firstIndex));
  ++stats_.drawCalls;
  stats_.triangles += group.indexCount / 3;
}

// Fills the part of the screen above the fog with a polygon computed on the CPU. It runs after the
// opaque world so that the depth test drops the pixels already covered.
void GlRenderer::renderSky(const FrameSettings& s, const glm::mat4& viewProjection) {
  const glm::mat4 inverse = glm::inverse(viewProjection);
  const glm::vec3 eye = glm::vec3(glm::inverse(s.view)[3]);
  const glm::vec3 toSun = glm::normalize(s.directionToSun);
  const glm::vec3 sunLight = toLinear(s.sunColor) * s.sunIntensity;
  const std::vector<glm::vec2> region =
      skyRegion(inverse, eye, lowestSkyElevation(toSun, sunLight));
  if (region.empty()) return;  // looking down: all of it would be fog
  // The cleared depth is 1.0, and GL_LESS would reject a fragment at exactly that depth; GL_LEQUAL
  // lets it through.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // Lit per corner, the world mixes its fog in sRGB: so does the sky, and its horizon meets the
  // fogged ground without an edge.
  const bool srgb = profile_.perVertexLighting;
  // Slot 1 is the sRGB program, as buildSkyPrograms lays them out. The colours below are converted
  // to suit the chosen program, while sunLight stays linear for both.
  const SkyProgram& sky = sky_[srgb ? 1 : 0];
  const SkyUniforms& u = sky.u;
  sky.program->use();
  currentWorld_ = nullptr;
  const auto colour = [srgb](const glm::vec3& c) { return srgb ? c : toLinear(c); };
  const glm::vec3 zenith = colour(s.skyZenith);
  const glm::vec3 horizon = colour(s.skyHorizon);
  const glm::vec3 fog = colour(s.fogColor);
  glUniformMatrix4fv(u.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(u.zenith, 1, glm::value_ptr(zenith));
  glUniform3fv(u.horizon, 1, glm::value_ptr(horizon));
  glUniform3fv(u.fogColor, 1, glm::value_ptr(fog));
  glUniform3fv(u.toSun, 1, glm::value_ptr(toSun));
  glUniform3fv(u.sunLight, 1, glm::value_ptr(sunLight));
  glUniform3fv(u.eye, 1, glm::value_ptr(eye));
  // The corners travel as a uniform array and the fan has no vertex attributes. The region must
  // not have more corners than the shader's array has room for.
  glUniform2fv(u.corners, static_cast<GLsizei>(region.size()), glm::value_ptr(region.front()));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(region.size()));
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// A filtered draw rather than a framebuffer blit: llvmpipe's blit is several times slower.
void GlRenderer::renderUpscale(glm::ivec2 windowSize) {
  // The window stays bound after this, so the overlay that follows is drawn at full size over the
  // stretched world.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowSize.x, windowSize.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  upscale_->use();
  currentWorld_ = nullptr;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

void GlRenderer::renderOverlay(const RecordedFrame& frame) {
  const OverlayGeometry& overlay = frame.overlay;
  stats_.quads = overlay.quadCount();
  if (overlay.vertices.empty()) return;
  const FrameSettings& s = frame.settings;
  const glm::vec2 viewport(s.viewportSize);
  // Overlay coordinates need not be pixels. With an overlay of 1280x720 in a 1920x1080 window,
  // pixelToOverlay is about 0.667 on both axes. If either side is zero or negative, the window's
  // size is used and the ratio is 1.
  const glm::vec2 size =
      (s.overlaySize.x > 0 && s.overlaySize.y > 0) ? glm::vec2(s.overlaySize) : viewport;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  currentWorld_ = nullptr;
  const glm::vec2 pixelToOverlay = size / viewport;
  // All the variants are prepared up front, so that the batch loop needs no more than a program
  // switch. The last one stays bound, which is why `current` starts at overlay_.back().
  for (const OverlayProgram& o : overlay_) {
    o.program->use();
    glUniform2fv(o.u.overlaySize, 1, glm::value_ptr(size));
    glUniform2fv(o.u.pixelToOverlay, 1, glm::value_ptr(pixelToOverlay));
    glUniform1f(o.u.viewportHeight, viewport.y);
    glUniform1i(o.u.texture, 0);
  }
  // Must come before the vertex array is bound, because growing the index buffer leaves no vertex
  // array bound.
  ensureQuadIndices(overlay.quadCount());
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(overlay.vertices.size() * sizeof(OverlayVertex)),
               overlay.vertices.data(), GL_STREAM_DRAW);
  const GlProgram* current = overlay_.back().program.get();
  for (const OverlayBatch& batch : overlay.batches) {
    const GpuTexture* texture = textures_.find(batch.texture);
    // Plain quads (no picture) skip the texture tap, upright ones the clip test.
    const GlProgram* wanted =
        overlay_[(batch.clipped ? 2U : 0U) + (texture != nullptr ? 1U : 0U)].program.get();
    if (wanted != current) {
      wanted->use();
      current = wanted;
    }
    glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->id : whiteTexture_);
    // Each quad has six indices: a batch starting at quad 10 begins at index 60, which is byte
    // 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                   indexOffset(batch.firstQuad * 6));
    ++stats_.overlayDrawCalls;
    stats_.triangles += static_cast<std::uint64_t>(batch.quadCount) * 2;
  }
  stats_.drawCalls += stats_.overlayDrawCalls;
  glDisable(GL_BLEND);
}

}  // namespace qv::render
