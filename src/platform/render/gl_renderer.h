#pragma once
// The renderer on OpenGL 3.3 core or OpenGL ES 3.0: a sun with a soft shadow map, hemisphere
// ambient, distance fog and a gradient sky behind a flat-shaded world, then the UI on top.
// Construct it after the window (its context must be current) and destroy it first; if the
// context goes away early, the renderer notices and makes no more GL calls.

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/fill_counter.h"
#include "platform/render/floor_layers.h"
#include "platform/render/frame_recorder.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_resources.h"
#include "platform/render/renderer.h"
#include "platform/render/resource_table.h"
#include "platform/render/static_batch_builder.h"
#include "platform/render/texture_bakery.h"

namespace qv::render {

class Window;

struct GlRendererOptions {
  int shadowMapSize = 2048;  // High's map; the lower steps use their own, smaller ones
  int proceduralTextureSize = 256;
  // Sharper ground at a slant, but 4x costs llvmpipe about as much as the rest of the frame;
  // worth raising on real GPUs.
  float anisotropy = 1.0F;
  RenderQuality quality = RenderQuality::high;  // the step the renderer starts on
  // The world's programs are built behind a screen without a world after prepareAhead(), or
  // by the first frame that draws the world, not by create(): a first frame with only the UI
  // (a splash) does not wait for them.
  bool worldProgramsLater = false;
};

class GlRenderer final : public Renderer {
 public:
  // Null (error logged and copied to `error`) when a shader fails or the options are unusable.
  static std::unique_ptr<GlRenderer> create(const Window& window,
                                            const GlRendererOptions& options = {},
                                            std::string* error = nullptr);
  static std::unique_ptr<GlRenderer> create(ShaderDialect dialect,
                                            std::weak_ptr<const bool> contextLifetime,
                                            const GlRendererOptions& options = {},
                                            std::string* error = nullptr);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  MeshId createMesh(const MeshData& mesh) override;
  void destroyMesh(MeshId mesh) override;
  MaterialId createMaterial(const Material& material) override;
  bool updateMaterial(MaterialId id, const Material& material) override;
  TextureId createTexture(const Image& image, TextureFilter filter) override;
  bool updateTexture(TextureId id, const Image& image) override;
  TextureId createCoverageTexture(const CoverageView& image, TextureFilter filter) override;
  bool updateCoverageTexture(TextureId id, const CoverageView& image) override;
  void destroyTexture(TextureId id) override;
  StaticBatchId buildStaticBatch(std::span<const StaticBatchItem> items) override;
  void destroyStaticBatch(StaticBatchId id) override;

  void beginFrame(const FrameSettings& settings) override;
  void drawMesh(MeshId mesh, MaterialId material, const glm::mat4& model,
                const glm::vec4& tint = glm::vec4(1.0F)) override;
  void drawStaticBatch(StaticBatchId id) override;
  void drawQuads2D(std::span<const Quad2D> quads) override;
  void endFrame() override;

  void setQuality(RenderQuality quality) override;
  [[nodiscard]] RenderQuality quality() const override { return quality_; }
  [[nodiscard]] std::string deviceName() const override { return deviceName_; }
  void prepareAhead() override;
  void countFill(bool on) override { fill_.enable(on, dialect_ == ShaderDialect::desktopGl33); }

  [[nodiscard]] Image readPixels() override;
  [[nodiscard]] FrameStats lastFrameStats() const override { return stats_; }

  [[nodiscard]] ShaderDialect dialect() const { return dialect_; }

 private:
  struct GpuMesh {
    GpuGeometry geometry;
    MeshData cpu;  // kept for static batches
    Bounds bounds;
    glm::vec3 centre{0.0F};
    float radius = 0.0F;
  };
  struct GpuTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    TextureSampling sampling;
    bool coverage = false;  // one channel, read as white with alpha
  };
  struct GpuBatch {
    GpuGeometry geometry;
    std::vector<BatchGroup> groups;
    std::vector<GroupLayer> layers;  // by group
    std::uint32_t casterIndexCount = 0;
    glm::vec3 centre{0.0F};
    float radius = 0.0F;
  };
  struct LitUniforms {
    GLint model, normalMatrix, viewProjection, baseColor, emissive, specular, albedo, textureScale,
        toSun, sunLight, ambientSky, ambientGround, fogColor, fogRange, cameraPos, shadowMatrix,
        shadowMap, shadowTexel, damage, skyReflect, drift, skyZenith, skyHorizon, time;
  };
  struct WorldProgram {
    std::unique_ptr<GlProgram> program;
    LitUniforms u{};
    // What the program's per-draw uniforms hold now (the material with its tint folded into
    // the base colour; an identity model): a draw like the one before it sets none again, and
    // software GL does not copy its constants for it. Forgotten at the start of each frame.
    std::optional<Material> look;
    bool identityModel = false;
  };
  struct ShadowUniforms {
    GLint model, lightViewProjection;
  };
  struct SkyUniforms {
    GLint inverseViewProjection, zenith, horizon, fogColor, toSun, sunLight, eye, corners;
  };
  struct SkyProgram {
    std::unique_ptr<GlProgram> program;
    SkyUniforms u{};
  };
  struct OverlayUniforms {
    GLint overlaySize, texture, pixelToOverlay, viewportHeight;
  };
  struct OverlayProgram {
    std::unique_ptr<GlProgram> program;
    OverlayUniforms u{};
  };
  struct MeshPass;  // a frame's surviving mesh draws, see gl_frame_passes.cpp

  GlRenderer(ShaderDialect dialect, std::weak_ptr<const bool> contextLifetime,
             const GlRendererOptions& options);
  bool initialise(std::string& error);
  // A world program is built only for the variants a step draws with: unlit, and lit either
  // with the shadow map or without one (each without and with a texture). Each llvmpipe
  // program keeps its compiled code, so Low keeps no shadowed ones.
  bool buildWorldProgram(std::size_t slot, std::string& error);
  bool buildWorldPrograms(bool shadowed, std::string& error);
  void releaseWorldPrograms();
  // Builds the variants a frame lit with or without shadows draws with, if they are not yet;
  // false (logged once) when they cannot be.
  bool ensureWorldPrograms(bool shadowed);
  // The shadow map's and the stretching programs, built when a step first draws with them;
  // null (logged once) when they cannot be, and the frame goes without.
  const GlProgram* shadowDepthProgram();
  const GlProgram* upscaleProgram();
  // Some frames after startWarmUp(), the frames that show no world build the world's programs
  // and draw them one a frame into a hidden pixel, so the driver compiles them then
  // (gl_warm_up.cpp).
  void startWarmUp();
  void warmUpNextProgram(const FrameSettings& s, const glm::mat4& viewProjection);
  void drawWarmUpMesh(int step);
  bool buildSkyPrograms(std::string& error);
  bool buildOverlayPrograms(std::string& error);
  bool allocateShadowMap(int size, std::string& error);
  // The world's own framebuffer when it is drawn below the window's size; 0 draws straight
  // into the window.
  GLuint sceneTarget(glm::ivec2 size);
  void releaseSceneTarget();
  [[nodiscard]] int shadowMapSize() const { return profile_.shadowMapSize; }
  [[nodiscard]] bool contextAlive() const { return !contextLifetime_.expired(); }
  bool ensureProceduralTexture(TextureKind kind);
  // How the world's own (procedural) textures are filtered on the current step.
  [[nodiscard]] TextureSampling worldSampling() const {
    return {TextureFilter::linear, true, options_.anisotropy, profile_.trilinear};
  }
  void releaseAll();
  void abandonAll();

  // Frame passes (gl_frame_passes.cpp).
  void renderFrame(const RecordedFrame& frame);
  void collectDraws(const RecordedFrame& frame, MeshPass& pass, bool shadowed,
                    const glm::mat4& lightViewProjection);
  void clearWorldTarget(const FrameSettings& s, glm::ivec2 size);
  void renderShadowPass(const MeshPass& pass, const glm::mat4& lightViewProjection);
  void renderWorldPass(const MeshPass& pass, bool blended);
  void drawBatchGroup(const BatchGroup& group);
  void renderSky(const FrameSettings& settings, const glm::mat4& viewProjection);
  void renderOverlay(const RecordedFrame& frame);
  void renderUpscale(glm::ivec2 windowSize);
  void setFrameUniforms(const FrameSettings& settings, const glm::mat4& viewProjection,
                        const glm::mat4& shadowMatrix, float texelWorld, float depthRange);
  // The program for a material this frame; switches to it when it is not current.
  WorldProgram& useWorldProgram(const Material& material);
  // Sets what differs from the program's last draw, and the texture and face culling.
  void applyMaterial(WorldProgram& program, const Material& material, const glm::vec4& tint);
  void applyModel(WorldProgram& program, const glm::mat4& model, bool mirrored);
  void applyIdentityModel(WorldProgram& program);
  GLuint textureFor(const Material& material) const;
  [[nodiscard]] bool textured(const Material& material) const {
    return textureFor(material) != whiteTexture_;
  }
  void ensureQuadIndices(std::uint32_t quads);

  ShaderDialect dialect_;
  std::weak_ptr<const bool> contextLifetime_;
  GlRendererOptions options_;
  RenderQuality quality_ = RenderQuality::high;
  QualityProfile profile_;
  std::string deviceName_;
  GLuint sceneFbo_ = 0;
  GLuint sceneColor_ = 0;
  GLuint sceneDepth_ = 0;
  glm::ivec2 sceneSize_{0, 0};

  // By LitVariant, then without and with a texture.
  std::array<WorldProgram, 6> world_;
  WorldProgram* currentWorld_ = nullptr;
  // Fixed-function state the world passes last set (0: not known, from another pass).
  GLuint boundAlbedo_ = 0;
  int cullState_ = 0;  // 1 culls back faces, 2 draws both sides
  GLenum frontFace_ = GL_CCW;
  bool worldProgramsWanted_ = false;  // a frame or the warm-up has asked for them
  bool worldProgramsFailed_ = false;
  bool shadowDepthFailed_ = false;
  bool upscaleFailed_ = false;
  static constexpr int kWarmUpNotStarted = -1000;
  int warmUpStep_ = kWarmUpNotStarted;  // below 0: frames still to wait
  MeshId warmUpMesh_;
  GLuint warmUpTexture_ = 0;
  bool frameShadowed_ = false;
  std::unique_ptr<GlProgram> shadowDepth_;
  std::array<SkyProgram, 2> sky_;          // gradient mixed in linear light, then in sRGB
  std::array<OverlayProgram, 4> overlay_;  // without and with a clip test, then a texture
  std::unique_ptr<GlProgram> upscale_;
  ShadowUniforms shadowU_{};

  GLuint shadowFbo_ = 0;
  GLuint shadowTexture_ = 0;
  GLuint emptyVao_ = 0;
  GLuint whiteTexture_ = 0;
  GLuint overlayVao_ = 0;
  GLuint overlayVbo_ = 0;
  GLuint overlayEbo_ = 0;
  std::uint32_t overlayIndexQuads_ = 0;
  std::array<GLuint, kProceduralTextureKinds.size() + 1> procedural_{};  // by TextureKind
  std::unique_ptr<TextureBakery> bakery_;

  ResourceTable<MeshId, GpuMesh> meshes_;
  ResourceTable<MaterialId, Material> materials_;
  ResourceTable<TextureId, GpuTexture> textures_;
  ResourceTable<StaticBatchId, GpuBatch> batches_;

  FrameRecorder recorder_;
  FrameStats stats_;
  FillCounter fill_;
  glm::ivec2 lastViewport_{0, 0};
  bool frameRendered_ = false;
};

}  // namespace qv::render
