/*
 * Owns the renderer's GPU resources and feeds recorded frames to the drawing passes. The create
 * and update calls check their input, upload it and store it under an id; the draw calls between
 * beginFrame and endFrame just record ids, and endFrame replays them through renderFrame. GL work
 * depends on a context that may die first, so the public calls that touch GL test contextAlive().
 * Some programs and textures are built on first need, and a failed program build is remembered so
 * that it is not tried again each frame.
 */
#include "platform/render/gl_renderer.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "platform/log/log.h"
#include "platform/render/window.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#endif

namespace qv::render {
namespace {

#ifdef __EMSCRIPTEN__
// Browsers call every GPU "WebKit WebGL"; the unmasked name, where the browser gives it, tells
// software drawing (SwiftShader) apart for the quality guess.
// clang-format off
EM_JS(char*, qv_unmasked_gpu_name, (), {
  const info = GLctx.getExtension("WEBGL_debug_renderer_info");
  if (!info) return 0;
  const name = String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL));
  const size = lengthBytesUTF8(name) + 1;
  const out = _malloc(size);
  stringToUTF8(name, out, size);
  return out;
});
// clang-format on

std::string gpuName() {
  char* unmasked = qv_unmasked_gpu_name();
  // A browser without the extension yields null, and the masked GL name then has to do.
  if (!unmasked) return reinterpret_cast<const char*>(glGetString(GL_RENDERER));  // NOLINT
  std::string name = unmasked;
  std::free(unmasked);  // NOLINT(cppcoreguidelines-no-malloc): allocated by the page's _malloc
  return name;
}
#else
std::string gpuName() {
  return reinterpret_cast<const char*>(glGetString(GL_RENDERER));  // NOLINT
}
#endif

// Brings a mesh into the vertex layout that batches use as well. The vertex colour is white so
// that it leaves the material's colour unchanged. Normals and uvs are read by the position's
// index, so all three arrays must be equally long.
std::vector<WorldVertex> toWorldVertices(const MeshData& mesh) {
  std::vector<WorldVertex> vertices;
  vertices.reserve(mesh.positions.size());
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    vertices.push_back({mesh.positions[i], mesh.normals[i], mesh.uvs[i], {255, 255, 255, 255}});
  }
  return vertices;
}

std::size_t kindIndex(TextureKind kind) {
  return static_cast<std::size_t>(kind);
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(const Window& window,
                                               const GlRendererOptions& options,
                                               std::string* error) {
  return create(window.isGles() ? ShaderDialect::gles30 : ShaderDialect::desktopGl33,
                window.contextLifetime(), options, error);
}

// Returns a fully initialised renderer or null. The failure is logged in either case, and `error`
// may be null if the caller does not need the text.
std::unique_ptr<GlRenderer> GlRenderer::create(ShaderDialect dialect,
                                               std::weak_ptr<const bool> contextLifetime,
                                               const GlRendererOptions& options,
                                               std::string* error) {
  std::string message;
  std::unique_ptr<GlRenderer> renderer(
      new GlRenderer(dialect, std::move(contextLifetime), options));
  if (!renderer->initialise(message)) {
    log::errorf("renderer: {}", message);
    if (error != nullptr) *error = message;
    return nullptr;
  }
  return renderer;
}

// Makes no GL calls; everything that can fail waits for initialise(), which can report it.
GlRenderer::GlRenderer(ShaderDialect dialect, std::weak_ptr<const bool> contextLifetime,
                       const GlRendererOptions& options)
    : dialect_(dialect), contextLifetime_(std::move(contextLifetime)), options_(options) {}

// GL names can be deleted only while their context lives. Once it is gone they are merely
// forgotten, since the calls would have no context to act on.
GlRenderer::~GlRenderer() {
  if (contextAlive()) {
    releaseAll();
  } else {
    log::warning("renderer outlived its GL context; GPU objects were freed with the context");
    abandonAll();
  }
}

// Checks the options, builds the programs this quality step draws with, then creates the shadow
// map and the overlay's buffers. After a failure releaseAll() has already run; the destructor runs
// it again, which does no harm because released names are zeroed.
bool GlRenderer::initialise(std::string& error) {
  if (!contextAlive()) {
    error = "no live GL context";
    return false;
  }
  const int shadow = options_.shadowMapSize;
  const int texSize = options_.proceduralTextureSize;
  if (shadow < 256 || shadow > 8192 || texSize < 16 || texSize > 2048 ||
      (texSize & (texSize - 1)) != 0) {
    error = fmt::format(
        "shadow map size {} must be 256..8192 and texture size {} a power of two "
        "16..2048",
        shadow, texSize);
    return false;
  }
  bakery_ = std::make_unique<TextureBakery>(texSize);
  profile_ = profileFor(options_.quality);
  quality_ = options_.quality;
  // The option is an upper limit on what the quality step asks for: a step wanting 4096 with an
  // option of 2048 gets 2048. setQuality applies the same limit.
  profile_.shadowMapSize = std::min(profile_.shadowMapSize, shadow);
  // With worldProgramsLater set, the first frame that has something in the world builds them
  // through ensureWorldPrograms.
  if (!options_.worldProgramsLater && !buildWorldPrograms(profile_.shadowMapSize > 0, error)) {
    releaseAll();
    return false;
  }
  // The shadow map's and the stretching programs now only if this step draws with them.
  if (!buildSkyPrograms(error) || !buildOverlayPrograms(error) ||
      (profile_.shadowMapSize > 0 && shadowDepthProgram() == nullptr) ||
      (profile_.renderScale < 1.0F && upscaleProgram() == nullptr)) {
    // shadowDepthProgram and upscaleProgram log their own message without passing it on, so
    // `error` can still be empty here.
    if (error.empty()) error = "the shadow map's or the stretching program failed to build";
    releaseAll();
    return false;
  }

  if (!allocateShadowMap(profile_.shadowMapSize, error)) {
    releaseAll();
    return false;
  }

  // Core GL refuses to draw without a bound vertex array, even when the shader reads no
  // attributes, as in the sky and upscale passes.
  glGenVertexArrays(1, &emptyVao_);
  whiteTexture_ = uploadTexture(Image(1, 1, {255, 255, 255, 255}), {});
  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glGenBuffers(1, &overlayEbo_);
  glBindVertexArray(overlayVao_);
  // glVertexAttribPointer records the buffer bound at the time of the call, so the vertex buffer
  // must be bound before the attributes are set. The index buffer binding is stored in the vertex
  // array itself.
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayEbo_);
  constexpr GLsizei stride = sizeof(OverlayVertex);
  const auto at = [](std::size_t bytes) { return reinterpret_cast<void*>(bytes); };  // NOLINT
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(OverlayVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(OverlayVertex, uv)));
  glEnableVertexAttribArray(2);
  // The GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        at(offsetof(OverlayVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(OverlayVertex, clip)));
  glBindVertexArray(0);
  // Room for 256 quads, which is 1536 indices, is made up front; larger overlays grow the buffer
  // when they are drawn.
  ensureQuadIndices(256);
  deviceName_ = gpuName();
  log::infof("renderer: {} on {} ({}), {} quality", dialectName(dialect_), deviceName_,
             reinterpret_cast<const char*>(glGetString(GL_VERSION)),  // NOLINT
             qualityName(quality_));
  return true;
}

// Builds one slot unless it already exists, so it is cheap to call again. The slot encodes variant
// and texture: slot 5 is variant 2 with a texture. Shadow softness and lighting mode come from
// profile_ and are fixed at build time, so a change to either needs releaseWorldPrograms() first.
bool GlRenderer::buildWorldProgram(std::size_t slot, std::string& error) {
  WorldProgram& w = world_[slot];
  if (w.program) return true;
  const auto variant = static_cast<LitVariant>(slot / 2);
  const LitOptions lit{profile_.softShadows, profile_.perVertexLighting, slot % 2 == 1};
  w.program = GlProgram::build(litShader(variant, lit), dialect_, error);
  if (!w.program) return false;
  const GlProgram& l = *w.program;
  // The values fill LitUniforms by position, so their order must match the struct's fields. All
  // are plain locations, and the compiler would not notice two swapped ones.
  w.u = {l.location("uModel"),        l.location("uNormalMatrix"), l.location("uViewProjection"),
         l.location("uBaseColor"),    l.location("uEmissive"),     l.location("uSpecular"),
         l.location("uAlbedo"),       l.location("uTextureScale"), l.location("uToSun"),
         l.location("uSunLight"),     l.location("uAmbientSky"),   l.location("uAmbientGround"),
         l.location("uFogColor"),     l.location("uFogRange"),     l.location("uCameraPos"),
         l.location("uShadowMatrix"), l.location("uShadowMap"),    l.location("uShadowTexel"),
         l.location("uDamage"),       l.location("uSkyReflect"),   l.location("uDrift"),
         l.location("uSkyZenith"),    l.location("uSkyHorizon"),   l.location("uTime")};
  w.look.reset();
  w.identityModel = false;
  return true;
}

// Builds four slots: unlit and one lit variant, each with and without a texture. The lit variant
// for the other shadow setting is left until a frame needs it.
bool GlRenderer::buildWorldPrograms(bool shadowed, std::string& error) {
  // Set before building, so it holds even if a build fails; renderFrame and setQuality use it to
  // tell whether world programs are in play at all.
  worldProgramsWanted_ = true;
  const auto lit =
      static_cast<std::size_t>(shadowed ? LitVariant::shadowed : LitVariant::unshadowed);
  const auto unlit = static_cast<std::size_t>(LitVariant::unlit);
  for (std::size_t slot : {unlit * 2, unlit * 2 + 1, lit * 2, lit * 2 + 1}) {
    if (!buildWorldProgram(slot, error)) return false;
  }
  return true;
}

// release() must come before reset(), or the destructor would find a live name and leak it.
// currentWorld_ is cleared so that the next draw binds a program afresh.
void GlRenderer::releaseWorldPrograms() {
  for (WorldProgram& w : world_) {
    if (w.program) w.program->release();
    w.program.reset();
  }
  currentWorld_ = nullptr;
}

// Called for each frame with a world. The first failure is final for this renderer: without the
// flag, the failing compile and its log line would repeat every frame.
bool GlRenderer::ensureWorldPrograms(bool shadowed) {
  if (worldProgramsFailed_) return false;
  std::string error;
  if (buildWorldPrograms(shadowed, error)) return true;
  worldProgramsFailed_ = true;
  log::errorf("renderer: the world cannot be drawn: {}", error);
  return false;
}

// Builds on the first call and returns the same program afterwards. After a failure it returns
// null without trying again, and renderFrame then draws without shadows.
const GlProgram* GlRenderer::shadowDepthProgram() {
  if (shadowDepth_ || shadowDepthFailed_) return shadowDepth_.get();
  std::string error;
  shadowDepth_ = GlProgram::build(shadowDepthShader(), dialect_, error);
  if (!shadowDepth_) {
    shadowDepthFailed_ = true;
    log::errorf("renderer: drawing without shadows: {}", error);
    return nullptr;
  }
  shadowU_ = {shadowDepth_->location("uModel"), shadowDepth_->location("uLightViewProjection")};
  return shadowDepth_.get();
}

// Works like shadowDepthProgram; null makes renderFrame draw the world straight into the window at
// full size.
const GlProgram* GlRenderer::upscaleProgram() {
  if (upscale_ || upscaleFailed_) return upscale_.get();
  std::string error;
  upscale_ = GlProgram::build(upscaleShader(), dialect_, error);
  if (!upscale_) {
    upscaleFailed_ = true;
    log::errorf("renderer: drawing the world at full size: {}", error);
  }
  return upscale_.get();
}

void GlRenderer::prepareAhead() {
  startWarmUp();
  bakery_->startAhead();
}

bool GlRenderer::buildSkyPrograms(std::string& error) {
  for (std::size_t slot = 0; slot < sky_.size(); ++slot) {
    SkyProgram& k = sky_[slot];
    // Slot 1 mixes its colours in sRGB and slot 0 in linear light; renderSky chooses by the same
    // numbers.
    k.program = GlProgram::build(skyShader(slot == 1), dialect_, error);
    if (!k.program) return false;
    const GlProgram& p = *k.program;
    k.u = {p.location("uInverseViewProjection"),
           p.location("uZenith"),
           p.location("uHorizon"),
           p.location("uFogColor"),
           p.location("uToSun"),
           p.location("uSunLight"),
           p.location("uEye"),
           p.location("uCorners")};
  }
  return true;
}

bool GlRenderer::buildOverlayPrograms(std::string& error) {
  for (std::size_t slot = 0; slot < overlay_.size(); ++slot) {
    OverlayProgram& o = overlay_[slot];
    // Slots 2 and 3 clip, and the odd ones sample a texture, so slot 3 does both. renderOverlay
    // computes its index the same way.
    o.program = GlProgram::build(overlayShader(slot >= 2, slot % 2 == 1), dialect_, error);
    if (!o.program) return false;
    const GlProgram& p = *o.program;
    o.u = {p.location("uOverlaySize"), p.location("uTexture"), p.location("uPixelToOverlay"),
           p.location("uViewportHeight")};
  }
  return true;
}

// Size 0 keeps no map: that step draws without shadows.
bool GlRenderer::allocateShadowMap(int size, std::string& error) {
  // The old map goes first, and its names are zeroed, so that size 0 leaves no stale names behind.
  // If the new framebuffer turns out incomplete, its names stay in the members and are freed by
  // the next call or by releaseAll.
  if (shadowFbo_ != 0) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_ != 0) glDeleteTextures(1, &shadowTexture_);
  shadowFbo_ = 0;
  shadowTexture_ = 0;
  if (size <= 0) return true;
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup return the result of comparing a reference depth with the stored one. Combined
  // with linear filtering, neighbouring results are blended, which softens the shadow's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // There is no colour attachment, and desktop GL treats a framebuffer as incomplete if its draw
  // or read buffer names an attachment that is missing.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = fmt::format("shadow framebuffer incomplete (status 0x{:x})", status);
    return false;
  }
  return true;
}

// Switches step as a unit: the new profile is tried, and if a program or the shadow map fails, the
// previous profile and its resources are set up again. Asking for the current step does nothing.
void GlRenderer::setQuality(RenderQuality quality) {
  if (quality == quality_ || !contextAlive()) return;
  QualityProfile next = profileFor(quality);
  next.shadowMapSize = std::min(next.shadowMapSize, options_.shadowMapSize);
  // These two settings are compiled into the world shaders; the others can change without
  // rebuilding them.
  const bool programsChange = next.softShadows != profile_.softShadows ||
                              next.perVertexLighting != profile_.perVertexLighting;
  const bool mapChanges = next.shadowMapSize != profile_.shadowMapSize;
  const QualityProfile previous = profile_;
  // Assigned before the builds because buildWorldProgram reads its shader options from profile_.
  profile_ = next;
  // What the new step draws with is built now, before its first frame; the driver compiles it
  // at its first draw there.
  if (programsChange) releaseWorldPrograms();
  std::string error;
  if ((worldProgramsWanted_ && !buildWorldPrograms(next.shadowMapSize > 0, error)) ||
      (mapChanges && !allocateShadowMap(next.shadowMapSize, error))) {
    log::errorf("renderer: cannot switch to {} quality ({}); staying on {}", qualityName(quality),
                error, qualityName(quality_));
    profile_ = previous;
    std::string ignored;
    // Some programs of the new step may already exist, and buildWorldProgram keeps whatever it
    // finds in a slot. They must be cleared before the previous ones are rebuilt.
    if (programsChange) releaseWorldPrograms();
    if (worldProgramsWanted_) buildWorldPrograms(previous.shadowMapSize > 0, ignored);
    allocateShadowMap(previous.shadowMapSize, ignored);
    return;
  }
  quality_ = quality;
  // Procedural textures uploaded earlier keep the sampling they were given, so they are updated
  // here; later ones get the new sampling when they are uploaded.
  if (next.trilinear != previous.trilinear) {
    for (GLuint texture : procedural_) {
      if (texture != 0) applyTextureSampling(texture, worldSampling());
    }
  }
  log::infof("renderer: {} quality", qualityName(quality));
}

// Returns a framebuffer of the given size, reusing the existing one while the size stays the same.
// 0 means it could not be made. The reuse path binds nothing, so the caller has to bind the result
// itself.
GLuint GlRenderer::sceneTarget(glm::ivec2 size) {
  if (size == sceneSize_ && sceneFbo_ != 0) return sceneFbo_;
  releaseSceneTarget();
  glGenTextures(1, &sceneColor_);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps. This texture has a single level and would count
  // as incomplete without this setting.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenRenderbuffers(1, &sceneDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glGenFramebuffers(1, &sceneFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log::error("renderer: the scaled scene framebuffer is incomplete; drawing at full size");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    releaseSceneTarget();
    return 0;
  }
  sceneSize_ = size;
  return sceneFbo_;
}

// Resetting the names and the size makes it safe to call repeatedly and forces the next
// sceneTarget() call to allocate.
void GlRenderer::releaseSceneTarget() {
  if (sceneFbo_ != 0) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneDepth_ != 0) glDeleteRenderbuffers(1, &sceneDepth_);
  if (sceneColor_ != 0) glDeleteTextures(1, &sceneColor_);
  sceneFbo_ = sceneDepth_ = sceneColor_ = 0;
  sceneSize_ = {0, 0};
}

void GlRenderer::ensureQuadIndices(std::uint32_t quads) {
  if (quads <= overlayIndexQuads_) return;
  // Growing at least twofold keeps reallocations rare as an overlay gets slowly bigger: from 256,
  // a need for 300 gives 512, while a need for 2000 gives exactly 2000.
  const std::uint32_t count = std::max(quads, overlayIndexQuads_ * 2);
  std::vector<std::uint32_t> indices;
  indices.reserve(static_cast<std::size_t>(count) * 6);
  for (std::uint32_t q = 0; q < count; ++q) {
    const std::uint32_t b = q * 4;
    // Two triangles share the diagonal from the first to the third corner. Quad 1 has vertices 4
    // to 7 and gives 4, 5, 6 and 4, 6, 7.
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  // The upload reaches overlayEbo_ through the vertex array, which holds the index buffer binding.
  // With another array bound, it would overwrite that one's indices.
  glBindVertexArray(overlayVao_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  overlayIndexQuads_ = count;
}

// Frees all GL objects and needs the live context. Stored objects are deleted before their stores
// are cleared, since the names would be lost otherwise. Names are zeroed as they go, so a second
// call finds nothing left to free.
void GlRenderer::releaseAll() {
  meshes_.forEach([](GpuMesh& m) { releaseGeometry(m.geometry); });
  batches_.forEach([](GpuBatch& b) { releaseGeometry(b.geometry); });
  textures_.forEach([](GpuTexture& t) { glDeleteTextures(1, &t.id); });
  meshes_.clear();
  batches_.clear();
  textures_.clear();
  for (GLuint& t : procedural_) {
    if (t != 0) glDeleteTextures(1, &t);
    t = 0;
  }
  for (GLuint* t : {&shadowTexture_, &whiteTexture_, &warmUpTexture_}) {
    if (*t != 0) glDeleteTextures(1, t);
    *t = 0;
  }
  for (GLuint* b : {&overlayVbo_, &overlayEbo_}) {
    if (*b != 0) glDeleteBuffers(1, b);
    *b = 0;
  }
  for (GLuint* v : {&emptyVao_, &overlayVao_}) {
    if (*v != 0) glDeleteVertexArrays(1, v);
    *v = 0;
  }
  if (shadowFbo_ != 0) glDeleteFramebuffers(1, &shadowFbo_);
  shadowFbo_ = 0;
  fill_.release();
  releaseSceneTarget();
  for (auto* p : {&shadowDepth_, &upscale_}) {
    if (*p) (*p)->release();
  }
  for (SkyProgram& k : sky_) {
    if (k.program) k.program->release();
  }
  for (OverlayProgram& o : overlay_) {
    if (o.program) o.program->release();
  }
  for (WorldProgram& w : world_) {
    if (w.program) w.program->release();
  }
}

// The counterpart for a lost context, making no GL deletions of its own. Programs have to be told
// explicitly, because their destructor would otherwise warn about a leak.
void GlRenderer::abandonAll() {
  fill_.abandon();
  meshes_.clear();
  batches_.clear();
  textures_.clear();
  for (auto* p : {&shadowDepth_, &upscale_}) {
    if (*p) (*p)->abandon();
  }
  for (SkyProgram& k : sky_) {
    if (k.program) k.program->abandon();
  }
  for (OverlayProgram& o : overlay_) {
    if (o.program) o.program->abandon();
  }
  for (WorldProgram& w : world_) {
    if (w.program) w.program->abandon();
  }
}

// Checks, uploads and stores a mesh. An invalid mesh or a dead context gives back an empty id.
MeshId GlRenderer::createMesh(const MeshData& mesh) {
  if (const std::string problem = describeMeshProblem(mesh); !problem.empty()) {
    log::errorf("createMesh: {}", problem);
    return {};
  }
  if (!contextAlive()) return {};
  GpuMesh gpu;
  gpu.geometry = uploadWorldGeometry(toWorldVertices(mesh), mesh.indices);
  const Bounds b = computeBounds(mesh);
  gpu.bounds = b;
  gpu.centre = b.centre();
  // Half the box's diagonal is the radius of the sphere around it: a box of 2 x 4 x 4 has a
  // diagonal of 6, hence a radius of 3.
  gpu.radius = glm::length(b.size()) * 0.5F;
  // The CPU copy stays for buildStaticBatch, which merges meshes from their original data.
  gpu.cpu = mesh;
  return meshes_.add(std::move(gpu));
}

void GlRenderer::destroyMesh(MeshId mesh) {
  if (auto gpu = meshes_.remove(mesh); gpu && contextAlive()) releaseGeometry(gpu->geometry);
}

// Uploads a built-in texture the first time a material asks for it; later calls return at once.
// False means the bakery delivered no images.
bool GlRenderer::ensureProceduralTexture(TextureKind kind) {
  if (kind == TextureKind::none || procedural_[kindIndex(kind)] != 0) return true;
  const std::vector<Image> levels = bakery_->take(kind);
  if (levels.empty()) return false;
  procedural_[kindIndex(kind)] = uploadMipChain(levels, worldSampling());
  return true;
}

MaterialId GlRenderer::createMaterial(const Material& material) {
  if (const std::string problem = describeMaterialProblem(material); !problem.empty()) {
    log::errorf("createMaterial: {}", problem);
    return {};
  }
  if (material.customTexture.valid() && textures_.find(material.customTexture) == nullptr) {
    log::errorf("createMaterial: texture {} does not exist", material.customTexture.value);
    return {};
  }
  // The texture must be uploaded at this point because textureFor does not create any; it would
  // quietly fall back to white.
  if (!contextAlive() || !ensureProceduralTexture(material.texture)) return {};
  return materials_.add(material);
}

// The stored material is overwritten only after all checks and the texture upload have succeeded,
// so a failure leaves the old one in use. Draws hold the id, so those already recorded in the
// current frame also pick up the change.
bool GlRenderer::updateMaterial(MaterialId id, const Material& material) {
  Material* slot = materials_.find(id);
  std::string problem = slot == nullptr ? fmt::format("material {} does not exist", id.value)
                                        : describeMaterialProblem(material);
  if (problem.empty() && material.customTexture.valid() &&
      textures_.find(material.customTexture) == nullptr) {
    problem = fmt::format("texture {} does not exist", material.customTexture.value);
  }
  if (!problem.empty()) {
    log::errorf("updateMaterial: {}", problem);
    return false;
  }
  if (!contextAlive() || !ensureProceduralTexture(material.texture)) return false;
  *slot = material;
  return true;
}

TextureId GlRenderer::createTexture(const Image& image, TextureFilter filter) {
  if (const std::string problem = describeImageProblem(image); !problem.empty()) {
    log::errorf("createTexture: {}", problem);
    return {};
  }
  if (!contextAlive()) return {};
  GpuTexture texture{0, image.width, image.height, {filter, false, 1.0F}};
  texture.id = uploadTexture(image, texture.sampling);
  return textures_.add(texture);
}

TextureId GlRenderer::createCoverageTexture(const CoverageView& image, TextureFilter filter) {
  if (const std::string problem = describeImageProblem(image); !problem.empty()) {
    log::errorf("createCoverageTexture: {}", problem);
    return {};
  }
  if (!contextAlive()) return {};
  // The final flag marks the texture as coverage. updateTexture and updateCoverageTexture check it
  // and refuse a texture of the other kind.
  GpuTexture texture{0, image.width, image.height, {filter, false, 1.0F}, true};
  texture.id = uploadCoverageTexture(image, texture.sampling);
  return textures_.add(texture);
}

bool GlRenderer::updateCoverageTexture(TextureId id, const CoverageView& image) {
  GpuTexture* texture = textures_.find(id);
  std::string problem = describeImageProblem(image);
  // A missing texture replaces any problem found with the image, and the else branch keeps the
  // coverage flag from being read through a null pointer.
  if (texture == nullptr) {
    problem = fmt::format("texture {} does not exist", id.value);
  } else if (!texture->coverage) {
    problem = fmt::format("texture {} holds colours, not coverage", id.value);
  }
  if (!problem.empty()) {
    log::errorf("updateCoverageTexture: {}", problem);
    return false;
  }
  if (!contextAlive()) return false;
  const bool resized = texture->width != image.width || texture->height != image.height;
  replaceCoverageTexture(texture->id, image, resized);
  texture->width = image.width;
  texture->height = image.height;
  return true;
}

bool GlRenderer::updateTexture(TextureId id, const Image& image) {
  GpuTexture* texture = textures_.find(id);
  std::string problem = texture == nullptr ? fmt::format("texture {} does not exist", id.value)
                                           : describeImageProblem(image);
  // An empty problem implies that the texture was found, so this dereference needs no null check
  // of its own.
  if (problem.empty() && texture->coverage) {
    problem = fmt::format("texture {} holds coverage, not colours", id.value);
  }
  if (!problem.empty()) {
    log::errorf("updateTexture: {}", problem);
    return false;
  }
  if (!contextAlive()) return false;
  const bool resized = texture->width != image.width || texture->height != image.height;
  replaceTexture(texture->id, image, resized, texture->sampling);
  texture->width = image.width;
  texture->height = image.height;
  return true;
}

void GlRenderer::destroyTexture(TextureId id) {
  if (auto texture = textures_.remove(id); texture && contextAlive()) {
    glDeleteTextures(1, &texture->id);
  }
}

// Merges many placed meshes into one vertex and index buffer. Geometry is copied from the meshes'
// CPU data, so they may be destroyed afterwards. Materials are looked up again at each draw and
// must live as long as the batch is shown.
StaticBatchId GlRenderer::buildStaticBatch(std::span<const StaticBatchItem> items) {
  const BatchSources sources{
      [this](MeshId id) -> const MeshData* {
        const GpuMesh* m = meshes_.find(id);
        return m != nullptr ? &m->cpu : nullptr;
      },
      [this](MaterialId id) -> const Material* { return materials_.find(id); }};
  BatchGeometry geometry;
  std::string error;
  if (!buildBatchGeometry(items, sources, geometry, error)) {
    log::errorf("buildStaticBatch: {}", error);
    return {};
  }
  if (!contextAlive()) return {};
  GpuBatch batch;
  batch.geometry = uploadWorldGeometry(geometry.vertices, geometry.indices);
  // The layers are derived from the geometry with its groups still in place, so this must run
  // before the groups are moved out on the next line.
  batch.layers = groupLayers(geometry);
  batch.groups = std::move(geometry.groups);
  batch.casterIndexCount = geometry.casterIndexCount;
  batch.centre = geometry.bounds.centre();
  batch.radius = glm::length(geometry.bounds.size()) * 0.5F;
  return batches_.add(std::move(batch));
}

void GlRenderer::destroyStaticBatch(StaticBatchId id) {
  if (auto batch = batches_.remove(id); batch && contextAlive()) releaseGeometry(batch->geometry);
}

// Starts recording and touches no GL; the settings take effect when endFrame renders.
void GlRenderer::beginFrame(const FrameSettings& settings) {
  recorder_.begin(settings);
}

void GlRenderer::drawMesh(MeshId mesh, MaterialId material, const glm::mat4& model,
                          const glm::vec4& tint) {
  // The ids are checked while recording, so the recorder can reject the call by name. collectDraws
  // checks them again, because a mesh or material may be destroyed before endFrame.
  const bool known = meshes_.find(mesh) != nullptr && materials_.find(material) != nullptr;
  if (!recorder_.admit(known, "drawMesh")) return;
  recorder_.frame().meshes.push_back({mesh, material, model, tint});
}

void GlRenderer::drawStaticBatch(StaticBatchId id) {
  if (!recorder_.admit(batches_.find(id) != nullptr, "drawStaticBatch")) return;
  recorder_.frame().batches.push_back(id);
}

void GlRenderer::drawQuads2D(std::span<const Quad2D> quads) {
  // The call as a whole has no id to check, hence the constant true; textures are looked up
  // through the callback passed to appendQuads.
  if (!recorder_.admit(true, "drawQuads2D")) return;
  appendQuads(
      quads, [this](TextureId id) { return textures_.find(id) != nullptr; },
      recorder_.frame().overlay);
}

void GlRenderer::endFrame() {
  // Recording is closed before the context check, so a lost context does not leave the recorder in
  // the middle of a frame.
  if (!recorder_.end()) return;
  if (!contextAlive()) {
    log::error("renderer: endFrame after the GL context was destroyed");
    return;
  }
  renderFrame(recorder_.frame());
}

// Returns the last rendered frame at its window size, or an empty image if there is none. It reads
// the back buffer, whose contents are undefined after a buffer swap, so call it between endFrame
// and the swap.
Image GlRenderer::readPixels() {
  if (!frameRendered_ || !contextAlive()) return {};
  Image image(lastViewport_.x, lastViewport_.y);
  if (image.empty()) return {};
  std::vector<std::uint8_t> rows(image.pixels.size());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL's first row is the bottom one.
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    // Copies the rows in reverse order so that the image starts at the top: at height 3, row 0
    // comes from GL's row 2 and row 2 from GL's row 0.
    std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(stride * (image.height - 1 - y)), stride,
                image.pixels.begin() + static_cast<std::ptrdiff_t>(stride * y));
  }
  return image;
}

}  // namespace qv::render
