#pragma once
// Draws the world's scene: the shown camera with the highest priority, the environment, every
// shown MeshRenderer (static ones merged per batch root), then the 2D overlay (the UI). The app
// owns it and registers it as a world service; without a renderer it only keeps its lists.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/render/frame_settings.h"
#include "platform/render/quality_governor.h"
#include "platform/render/render_quality.h"
#include "platform/render/renderer.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class Node;
class World;
}  // namespace qv::scene

namespace qv::render {

class MeshRenderer;
class Camera;

class RenderSystem {
 public:
  using Overlay = std::function<void(Renderer&)>;

  RenderSystem(scene::World& world, Renderer* renderer);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Drawable pixels (the viewport) and window units (where the UI lives).
  void setViewport(glm::ivec2 drawableSize, glm::ivec2 windowSize);
  void setOverlay(Overlay overlay) { overlay_ = std::move(overlay); }
  // Where a moving body's node is between two physics ticks (its world matrix), so meshes on
  // it and below it move smoothly at any frame rate; nullopt for nodes without a body.
  using PoseProvider = std::function<std::optional<glm::mat4>(const scene::Node&)>;
  void setPoseProvider(PoseProvider provider) { poseProvider_ = std::move(provider); }
  [[nodiscard]] Renderer* renderer() const { return renderer_; }

  // The Graphics setting. A fixed step holds; Auto starts from the device's guess and, when
  // adaptive (a player's window, not a scripted run), follows the measured frame times.
  // Scripted runs on Auto draw at High, so their pictures do not depend on the machine's load.
  void setGraphicsChoice(GraphicsChoice choice);
  void setAdaptiveQuality(bool adaptive);
  // Both at once, so the renderer moves (if at all) straight to the step they start on.
  void setQualityRule(GraphicsChoice choice, bool adaptive);
  [[nodiscard]] GraphicsChoice graphicsChoice() const { return choice_; }

  // With a budget, static scenery that needs building (a scene just loaded) is built a few
  // cells a frame, for about this many milliseconds, and until it is all built frames show
  // only a cover in the loading screen's colours instead of a half-built city. Zero builds
  // everything in the frame that needs it (scripted runs: their pictures come at fixed frames).
  // With a budget, the frame after the last piece is built is covered too: it draws the
  // scenery once with its pixels cut away, so the first frame shown does not wait for software
  // GL to build its shading code. building() is true through it.
  void setBuildBudget(double milliseconds) { buildBudgetMs_ = milliseconds; }
  [[nodiscard]] bool building() const { return building_; }

  // A screen that hides the whole world (a loading screen) asks for this every frame it is up:
  // that frame draws the loading screen's backdrop and the UI over it, not the world behind,
  // which leaves the time to the load.
  void coverWorldThisFrame() { coverWorld_ = true; }

  // One frame: beginFrame, the scene, the overlay, endFrame.
  void render();
  // The scene (no overlay) from another camera, drawn and read back at once: a picture of
  // `size` pixels, or smaller with the same shape where the window is smaller. Empty without a
  // renderer or while the scenery is still being built. The next frame draws over it, so the
  // window never shows it.
  [[nodiscard]] Image renderPicture(const glm::mat4& view, const glm::mat4& projection,
                                    glm::ivec2 size);
  [[nodiscard]] const FrameStats& lastStats() const { return stats_; }

  // The view and projection the last frame used (for picking and tests).
  [[nodiscard]] const glm::mat4& view() const { return view_; }
  [[nodiscard]] const glm::mat4& projection() const { return projection_; }

  void add(MeshRenderer& mesh);
  void remove(MeshRenderer& mesh);

 private:
  struct Cached {
    MeshId mesh;
    MaterialId material;
    int materialVersion = -1;
  };
  struct Batch {
    scene::Ref<scene::Node> root;
    std::vector<StaticBatchId> ids;  // one per cell of the ground, so each can be culled
    // Building in steps: the scenery is gathered into cells (its meshes and materials made on
    // the way), then the cells are built one by one.
    std::map<std::pair<int, int>, std::vector<StaticBatchItem>> gathering;
    std::size_t gatherNext = 0;                         // index into static_
    std::vector<std::vector<StaticBatchItem>> pending;  // cells gathered, not built yet
    bool gathered = false;
    bool dirty = true;
  };

  FrameSettings frameSettings() const;
  void drawDynamic();
  // False while a budget left batches unbuilt; nothing is drawn then.
  bool buildStatic();
  void drawStatic();
  void drawCover();
  // The scene once with its pixels cut away (see setBuildBudget).
  void warmUp();
  // A frame's share of building: at least one step of work, then as many as the budget allows.
  struct BuildClock {
    std::chrono::steady_clock::time_point start;
    double budgetMs = 0.0;
    bool worked = false;
    [[nodiscard]] bool over() const;
  };
  // Gathers until the clock says stop; true once every mesh of the batch is in a cell.
  bool gather(Batch& batch, BuildClock& clock);
  void restart(Batch& batch);
  // Builds gathered cells until the clock says stop; true once the batch is complete.
  bool rebuild(Batch& batch, BuildClock& clock);
  void release(Batch& batch);
  Cached& cached(MeshRenderer& mesh);
  scene::Node* batchRootOf(const MeshRenderer& mesh) const;
  // Looks up each static mesh's batch root again after static meshes came or went (not every
  // frame: the walk up the tree costs more than the rest of a frame's bookkeeping).
  void findStaticRoots();
  glm::mat4 drawMatrix(const MeshRenderer& mesh) const;
  void forgetResources();
  void applyQuality();
  void governQuality();

  scene::World& world_;
  Renderer* renderer_;
  Overlay overlay_;
  PoseProvider poseProvider_;
  glm::ivec2 drawable_{1280, 720};
  glm::ivec2 window_{1280, 720};
  glm::mat4 view_{1.0f};
  glm::mat4 projection_{1.0f};
  FrameStats stats_;
  std::vector<MeshRenderer*> dynamic_;
  std::vector<MeshRenderer*> static_;
  std::vector<const scene::Node*> staticRoots_;  // by index into static_; empty when stale
  std::unordered_map<const MeshRenderer*, Cached> cache_;
  std::map<std::string, MeshId> meshes_;
  std::map<std::string, MaterialId> materials_;
  std::map<const scene::Node*, Batch> batches_;
  double buildBudgetMs_ = 0.0;
  bool building_ = false;
  bool warmedUp_ = true;  // since the scenery was last built in pieces
  bool coverWorld_ = false;
  GraphicsChoice choice_ = GraphicsChoice::automatic;
  bool adaptive_ = false;
  std::optional<QualityGovernor> governor_;
  std::optional<std::chrono::steady_clock::time_point> lastFrame_;
};

// The world matrix of the mesh itself: its node's, then its own offset and rotation.
glm::mat4 meshMatrix(const MeshRenderer& mesh);

}  // namespace qv::render
