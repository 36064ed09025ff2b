/*
 * Draws the world each frame from two lists of mesh components. Dynamic meshes are drawn one by
 * one with a fresh matrix, while static ones are merged per root node into batches, built over
 * several frames within a time budget. While any shown batch is unfinished, render() shows a cover
 * instead of the world, and once all are done it spends one more covered frame on a warm-up.
 * Adding or removing a static mesh restarts the affected batches and so brings the cover back. The
 * same pass also feeds frame times to the quality governor.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "platform/render/field_of_view.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quad2d.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace qv::render {

// Defined in render_components.cpp and declared by hand here, so a changed signature has to be
// changed in both places.
std::pair<std::string, MeshData> buildPrimitive(const MeshRenderer& m);
Material materialOf(const MeshRenderer& m);
std::string materialKey(const Material& m);

namespace {

// The loading screen's backdrop, top to bottom.
constexpr glm::vec4 kCoverTop(0.043f, 0.114f, 0.227f, 1.0f);
constexpr glm::vec4 kCoverBottom(0.055f, 0.42f, 0.44f, 1.0f);

glm::vec3 rgb(const Color& c) {
  return {c.r, c.g, c.b};
}

// From the world's list of enabled components on shown nodes: no walk over the scene a frame.
const Camera* activeCamera(const scene::World& world) {
  const Camera* best = nullptr;
  world.forEachActive<Camera>([&best](const Camera& c) {
    // The strict comparison keeps the first camera visited when priorities tie.
    if (!best || c.priority > best->priority) best = &c;
  });
  return best;
}

}  // namespace

RenderSystem::RenderSystem(scene::World& world, Renderer* renderer)
    : world_(world), renderer_(renderer) {}

// Batches are freed through the renderer, which therefore has to outlive this object.
RenderSystem::~RenderSystem() {
  forgetResources();
}

void RenderSystem::forgetResources() {
  if (!renderer_) return;
  for (auto& [root, batch] : batches_) release(batch);
  batches_.clear();
}

void RenderSystem::setViewport(glm::ivec2 drawableSize, glm::ivec2 windowSize) {
  // At least one pixel each way: render() divides by the height, which could otherwise be zero.
  drawable_ = glm::max(drawableSize, glm::ivec2(1));
  window_ = glm::max(windowSize, glm::ivec2(1));
}

// The nearest StaticBatchRoot at or above the mesh's node, or the topmost node if there is none,
// so the result is never null.
scene::Node* RenderSystem::batchRootOf(const MeshRenderer& mesh) const {
  scene::Node* n = &mesh.node();
  while (true) {
    if (n->getComponent<StaticBatchRoot>()) return n;
    if (!n->parent()) return n;
    n = n->parent();
  }
}

void RenderSystem::add(MeshRenderer& mesh) {
  if (mesh.isStatic) {
    static_.push_back(&mesh);
    // staticRoots_ runs parallel to static_. Emptying it makes the sizes differ, which is how
    // findStaticRoots notices that it has work to do.
    staticRoots_.clear();
    restart(batches_[batchRootOf(mesh)]);
  } else {
    dynamic_.push_back(&mesh);
  }
}

void RenderSystem::remove(MeshRenderer& mesh) {
  std::erase(dynamic_, &mesh);
  if (std::find(static_.begin(), static_.end(), &mesh) != static_.end()) {
    std::erase(static_, &mesh);
    staticRoots_.clear();
    // The root may be going too; every batch is checked again before it is drawn.
    for (auto& [root, batch] : batches_) restart(batch);
  }
  // The cache is keyed by address, and a later component could be created at the same one and
  // inherit this entry.
  cache_.erase(&mesh);
}

RenderSystem::Cached& RenderSystem::cached(MeshRenderer& mesh) {
  Cached& c = cache_[&mesh];
  // Geometry is looked up once per component, so a later change of shape or size is not noticed
  // here. The material is looked up again whenever the component's version number moves.
  if (!c.mesh) {
    auto [key, data] = buildPrimitive(mesh);
    auto it = meshes_.find(key);
    if (it == meshes_.end()) it = meshes_.emplace(key, renderer_->createMesh(data)).first;
    c.mesh = it->second;
  }
  if (c.materialVersion != mesh.materialVersion()) {
    const Material mat = materialOf(mesh);
    const std::string key = materialKey(mat);
    auto it = materials_.find(key);
    if (it == materials_.end()) it = materials_.emplace(key, renderer_->createMaterial(mat)).first;
    c.material = it->second;
    c.materialVersion = mesh.materialVersion();
  }
  return c;
}

FrameSettings RenderSystem::frameSettings() const {
  FrameSettings fs;
  fs.viewportSize = drawable_;
  fs.overlaySize = window_;
  fs.view = view_;
  fs.projection = projection_;
  const glm::mat4 inverseView = glm::inverse(view_);
  const glm::vec3 eye(inverseView[3]);
  // The camera looks along its negative z axis, so the third column is negated. Without a shown
  // focus node, shadows centre 12 units ahead of the eye.
  const glm::vec3 ahead = -glm::vec3(inverseView[2]);
  fs.shadowFocus = eye + ahead * 12.0f;
  // Wrapped each hour, before narrowing to float, to keep fine steps: 3725 s becomes 125. Anything
  // animated by it can jump at the wrap.
  fs.time = static_cast<float>(std::fmod(world_.time().gameTime(), 3600.0));
  if (const Environment* env = world_.findComponent<Environment>()) {
    // A near-zero vector cannot be normalised, so the default direction stays.
    if (glm::length(env->directionToSun) > 1e-4f)
      fs.directionToSun = glm::normalize(env->directionToSun);
    fs.sunColor = rgb(env->sunColor);
    fs.sunIntensity = env->sunIntensity;
    fs.ambientSky = rgb(env->ambientSky);
    fs.ambientGround = rgb(env->ambientGround);
    fs.ambientIntensity = env->ambientIntensity;
    fs.fogColor = rgb(env->fogColor);
    fs.fogStart = env->fogStart;
    // Keeps the fog range at least one unit long, even if the two distances are equal or swapped.
    fs.fogEnd = std::max(env->fogEnd, env->fogStart + 1.0f);
    fs.skyZenith = rgb(env->skyZenith);
    fs.skyHorizon = rgb(env->skyHorizon);
    fs.shadowRadius = env->shadowRadius;
    if (const scene::Node* focus = env->shadowFocus.getIfAlive();
        focus && focus->shownInHierarchy()) {
      fs.shadowFocus = focus->position();
    }
  }
  return fs;
}

glm::mat4 RenderSystem::drawMatrix(const MeshRenderer& mesh) const {
  const glm::mat4 m = meshMatrix(mesh);
  if (!poseProvider_) return m;
  for (const scene::Node* n = &mesh.node(); n; n = n->parent()) {
    // Swaps the node's world matrix for the provided pose while keeping the mesh's place relative
    // to that node. The walk starts at the mesh's own node, so the nearest pose wins.
    if (const auto pose = poseProvider_(*n)) return *pose * glm::inverse(n->worldMatrix()) * m;
  }
  return m;
}

void RenderSystem::drawDynamic() {
  for (MeshRenderer* m : dynamic_) {
    if (!m->isActiveAndEnabled()) continue;
    Cached& c = cached(*m);
    renderer_->drawMesh(c.mesh, c.material, drawMatrix(*m));
  }
}

void RenderSystem::release(Batch& batch) {
  for (StaticBatchId id : batch.ids) renderer_->destroyStaticBatch(id);
  batch.ids.clear();
}

// Drops gathering progress but keeps the built pieces; gather frees those when it starts over.
void RenderSystem::restart(Batch& batch) {
  batch.dirty = true;
  batch.gathered = false;
  batch.gatherNext = 0;
  batch.gathering.clear();
  batch.pending.clear();
}

bool RenderSystem::BuildClock::over() const {
  // Never over before some work is done, so even a tiny budget moves the build forward each frame.
  // A budget of zero or less means no limit.
  if (budgetMs <= 0.0 || !worked) return false;
  const auto spent = std::chrono::steady_clock::now() - start;
  return std::chrono::duration<double, std::milli>(spent).count() > budgetMs;
}

// Sorts the root's visible static meshes into ground cells. It returns false when time runs out,
// and gatherNext lets the next call resume at the same mesh.
bool RenderSystem::gather(Batch& batch, BuildClock& clock) {
  if (batch.gatherNext == 0) release(batch);
  const scene::Node* root = batch.root.getIfAlive();
  // Square cells of the ground: a city is culled block by block (in view, in the sun's map,
  // within sight) instead of drawn whole, and built a few blocks a frame.
  constexpr float kCell = 40.0f;
  constexpr std::size_t kBudgetCheckEvery = 16;  // meshes between looks at the clock
  for (; batch.gatherNext < static_.size(); ++batch.gatherNext) {
    if (batch.gatherNext % kBudgetCheckEvery == 0 && clock.over()) return false;
    clock.worked = true;
    MeshRenderer* m = static_[batch.gatherNext];
    if (staticRoots_[batch.gatherNext] != root || !m->enabled()) continue;
    bool visible = true;
    // Stops below the root, whose own visibility is tested at draw time. Hiding or showing a root
    // therefore needs no rebuild.
    for (const scene::Node* n = &m->node(); n && n != root; n = n->parent())
      visible = visible && n->shown();
    if (!visible) continue;
    Cached& c = cached(*m);
    const glm::mat4 transform = meshMatrix(*m);
    // floor rather than a plain cast, which rounds towards zero: x = -5 belongs to cell -1 and x =
    // 5 to cell 0, where a cast would put both in 0.
    const std::pair<int, int> cell{static_cast<int>(std::floor(transform[3].x / kCell)),
                                   static_cast<int>(std::floor(transform[3].z / kCell))};
    batch.gathering[cell].push_back({c.mesh, c.material, transform, glm::vec4(1.0f)});
  }
  batch.pending.clear();
  for (auto& [cell, items] : batch.gathering) batch.pending.push_back(std::move(items));
  batch.gathering.clear();
  batch.gatherNext = 0;
  batch.gathered = true;
  return true;
}

// Builds one cell at a time from the back of pending and can stop between cells. A batch stays
// dirty until the last is done.
bool RenderSystem::rebuild(Batch& batch, BuildClock& clock) {
  if (!batch.gathered && !gather(batch, clock)) return false;
  while (!batch.pending.empty()) {
    if (clock.over()) return false;
    clock.worked = true;
    if (const StaticBatchId id = renderer_->buildStaticBatch(batch.pending.back())) {
      batch.ids.push_back(id);
    }
    batch.pending.pop_back();
  }
  batch.gathered = false;
  batch.dirty = false;
  return true;
}

void RenderSystem::findStaticRoots() {
  if (staticRoots_.size() == static_.size()) return;
  staticRoots_.clear();
  staticRoots_.reserve(static_.size());
  for (MeshRenderer* m : static_) {
    scene::Node* root = batchRootOf(*m);
    staticRoots_.push_back(root);
    Batch& b = batches_[root];
    if (!b.root.isSet()) b.root = scene::Ref<scene::Node>(root);
  }
}

// Returns true once no shown batch is left dirty. Hidden ones wait until they are shown and do not
// hold up the scene, and batches whose root has died are freed here.
bool RenderSystem::buildStatic() {
  findStaticRoots();
  BuildClock clock{std::chrono::steady_clock::now(), buildBudgetMs_};
  bool complete = true;
  for (auto it = batches_.begin(); it != batches_.end();) {
    Batch& batch = it->second;
    const scene::Node* root = batch.root.getIfAlive();
    if (!root) {
      release(batch);
      it = batches_.erase(it);
      continue;
    }
    if (root->shownInHierarchy() && batch.dirty) {
      // rebuild stands before complete in the condition, so one unfinished batch does not stop
      // later ones from using the remaining time.
      complete = (!clock.over() && rebuild(batch, clock)) && complete;
    }
    ++it;
  }
  return complete;
}

void RenderSystem::drawStatic() {
  for (auto& [node, batch] : batches_) {
    const scene::Node* root = batch.root.getIfAlive();
    if (!root || !root->shownInHierarchy()) continue;
    for (StaticBatchId id : batch.ids) renderer_->drawStaticBatch(id);
  }
}

void RenderSystem::drawCover() {
  const Quad2D cover = Quad2D::verticalGradient(
      {0.0f, 0.0f, static_cast<float>(window_.x), static_cast<float>(window_.y)}, kCoverTop,
      kCoverBottom);
  renderer_->drawQuads2D({&cover, 1});
}

// Submits the whole scene once in a frame marked warmUpOnly. The flag is set first, and render()
// clears it whenever building starts again.
void RenderSystem::warmUp() {
  warmedUp_ = true;
  FrameSettings settings = frameSettings();
  settings.warmUpOnly = true;
  renderer_->beginFrame(settings);
  drawStatic();
  drawDynamic();
  renderer_->endFrame();
}

void RenderSystem::setGraphicsChoice(GraphicsChoice choice) {
  choice_ = choice;
  applyQuality();
}

void RenderSystem::setAdaptiveQuality(bool adaptive) {
  adaptive_ = adaptive;
  applyQuality();
}

// Sets both values before applying them, so the quality is chosen once instead of passing through
// a mixed state.
void RenderSystem::setQualityRule(GraphicsChoice choice, bool adaptive) {
  choice_ = choice;
  adaptive_ = adaptive;
  applyQuality();
}

void RenderSystem::applyQuality() {
  // The old governor and timestamp go first, so the time spent switching is not counted as a
  // frame. A new governor is made only for an adaptive, automatic choice.
  governor_.reset();
  lastFrame_.reset();
  if (!renderer_) return;
  const RenderQuality start =
      startingQuality(choice_, adaptive_, renderer_->deviceName(), drawingThreads());
  renderer_->setQuality(start);
  if (adaptive_ && !fixedQuality(choice_)) governor_.emplace(start);
}

// Frame time is the wall time from one frame's start to the next one's: drawing, logic and
// the swap together, which is what the player sees.
void RenderSystem::governQuality() {
  if (!governor_) return;
  const auto now = std::chrono::steady_clock::now();
  // The first call after a reset has no earlier time to compare with and only records one.
  if (lastFrame_) {
    const double ms = std::chrono::duration<double, std::milli>(now - *lastFrame_).count();
    const RenderQuality wanted = governor_->addFrame(ms);
    if (wanted != renderer_->quality()) renderer_->setQuality(wanted);
  }
  lastFrame_ = now;
}

void RenderSystem::render() {
  if (!renderer_) return;
  governQuality();
  const float aspect = static_cast<float>(drawable_.x) / static_cast<float>(drawable_.y);
  if (const Camera* cam = activeCamera(world_)) {
    const scene::Node& n = cam->node();
    const glm::vec3 eye = n.position();
    const glm::quat rot = n.rotation();
    // A camera node faces along its own positive z axis, with positive y up.
    view_ = glm::lookAt(eye, eye + rot * glm::vec3(0, 0, 1), rot * glm::vec3(0, 1, 0));
    const float fov = verticalFieldOfView(cam->fieldOfView, cam->minHorizontalFieldOfView, aspect);
    projection_ = glm::perspective(glm::radians(fov), aspect, cam->nearPlane,
                                   std::max(cam->farPlane, cam->nearPlane + 1.0f));
  } else {
    view_ = glm::lookAt(glm::vec3(0, 10, -20), glm::vec3(0), glm::vec3(0, 1, 0));
    projection_ = glm::perspective(glm::radians(55.0f), aspect, 0.1f, 400.0f);
  }
  building_ = !buildStatic();
  if (building_) {
    warmedUp_ = false;
  } else if (!warmedUp_) {
    warmUp();
    // Keeps this frame covered too, so the world first appears on the next one. renderPicture also
    // returns an empty image while this is set.
    building_ = true;
  }
  // The request lasts one frame: it is cleared as it is read, so a loading screen must ask again
  // each frame.
  const bool covered = std::exchange(coverWorld_, false);
  if (building_ || covered) {
    FrameSettings cover = frameSettings();
    cover.drawSky = false;
    cover.shadowRadius = 0.0f;
    cover.clearColor = kCoverTop;
    renderer_->beginFrame(cover);
    // Half-built scenery shows no UI (the new scene's screens are not laid out yet); a
    // loading screen is the UI and brings its own backdrop.
    if (covered && overlay_) {
      overlay_(*renderer_);
    } else {
      drawCover();
    }
    renderer_->endFrame();
    stats_ = renderer_->lastFrameStats();
    return;
  }
  renderer_->beginFrame(frameSettings());
  drawStatic();
  drawDynamic();
  if (overlay_) overlay_(*renderer_);
  renderer_->endFrame();
  stats_ = renderer_->lastFrameStats();
}

}  // namespace qv::render
