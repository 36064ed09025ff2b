#include "platform/render/render_system.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/field_of_view.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace qv::render {

std::pair<std::string, MeshData> buildPrimitive(const MeshRenderer& m);
Material materialOf(const MeshRenderer& m);
std::string materialKey(const Material& m);

namespace {

glm::vec3 rgb(const Color& c) {
  return {c.r, c.g, c.b};
}

const Camera* activeCamera(const scene::World& world) {
  const Camera* best = nullptr;
  for (const Camera* c : world.findComponents<Camera>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (!best || c->priority > best->priority) best = c;
  }
  return best;
}

}  // namespace

RenderSystem::RenderSystem(scene::World& world, Renderer* renderer)
    : world_(world), renderer_(renderer) {}

RenderSystem::~RenderSystem() {
  forgetResources();
}

void RenderSystem::forgetResources() {
  if (!renderer_) return;
  for (auto& [root, batch] : batches_) {
    if (batch.id) renderer_->destroyStaticBatch(batch.id);
  }
  batches_.clear();
}

void RenderSystem::setViewport(glm::ivec2 drawableSize, glm::ivec2 windowSize) {
  drawable_ = glm::max(drawableSize, glm::ivec2(1));
  window_ = glm::max(windowSize, glm::ivec2(1));
}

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
    batches_[batchRootOf(mesh)].dirty = true;
  } else {
    dynamic_.push_back(&mesh);
  }
}

void RenderSystem::remove(MeshRenderer& mesh) {
  std::erase(dynamic_, &mesh);
  if (std::find(static_.begin(), static_.end(), &mesh) != static_.end()) {
    std::erase(static_, &mesh);
    // The root may be going too; every batch is checked again before it is drawn.
    for (auto& [root, batch] : batches_) batch.dirty = true;
  }
  cache_.erase(&mesh);
}

RenderSystem::Cached& RenderSystem::cached(MeshRenderer& mesh) {
  Cached& c = cache_[&mesh];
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
  const glm::vec3 ahead = -glm::vec3(inverseView[2]);
  fs.shadowFocus = eye + ahead * 12.0f;
  if (const Environment* env = world_.findComponent<Environment>()) {
    if (glm::length(env->directionToSun) > 1e-4f)
      fs.directionToSun = glm::normalize(env->directionToSun);
    fs.sunColor = rgb(env->sunColor);
    fs.sunIntensity = env->sunIntensity;
    fs.ambientSky = rgb(env->ambientSky);
    fs.ambientGround = rgb(env->ambientGround);
    fs.ambientIntensity = env->ambientIntensity;
    fs.fogColor = rgb(env->fogColor);
    fs.fogStart = env->fogStart;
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

void RenderSystem::rebuild(Batch& batch) {
  if (batch.id) renderer_->destroyStaticBatch(batch.id);
  batch.id = {};
  const scene::Node* root = batch.root.getIfAlive();
  std::vector<StaticBatchItem> items;
  for (MeshRenderer* m : static_) {
    if (batchRootOf(*m) != root || !m->enabled()) continue;
    bool visible = true;
    for (const scene::Node* n = &m->node(); n && n != root; n = n->parent())
      visible = visible && n->shown();
    if (!visible) continue;
    Cached& c = cached(*m);
    items.push_back({c.mesh, c.material, meshMatrix(*m), glm::vec4(1.0f)});
  }
  if (!items.empty()) batch.id = renderer_->buildStaticBatch(items);
  batch.dirty = false;
}

void RenderSystem::drawStatic() {
  for (MeshRenderer* m : static_) {
    Batch& b = batches_[batchRootOf(*m)];
    if (!b.root.isSet()) b.root = scene::Ref<scene::Node>(batchRootOf(*m));
  }
  for (auto it = batches_.begin(); it != batches_.end();) {
    Batch& batch = it->second;
    const scene::Node* root = batch.root.getIfAlive();
    if (!root) {
      if (batch.id) renderer_->destroyStaticBatch(batch.id);
      it = batches_.erase(it);
      continue;
    }
    if (root->shownInHierarchy()) {
      if (batch.dirty) rebuild(batch);
      if (batch.id) renderer_->drawStaticBatch(batch.id);
    }
    ++it;
  }
}

void RenderSystem::render() {
  if (!renderer_) return;
  const float aspect = static_cast<float>(drawable_.x) / static_cast<float>(drawable_.y);
  if (const Camera* cam = activeCamera(world_)) {
    const scene::Node& n = cam->node();
    const glm::vec3 eye = n.position();
    const glm::quat rot = n.rotation();
    view_ = glm::lookAt(eye, eye + rot * glm::vec3(0, 0, 1), rot * glm::vec3(0, 1, 0));
    const float fov = verticalFieldOfView(cam->fieldOfView, cam->minHorizontalFieldOfView, aspect);
    projection_ = glm::perspective(glm::radians(fov), aspect, cam->nearPlane,
                                   std::max(cam->farPlane, cam->nearPlane + 1.0f));
  } else {
    view_ = glm::lookAt(glm::vec3(0, 10, -20), glm::vec3(0), glm::vec3(0, 1, 0));
    projection_ = glm::perspective(glm::radians(55.0f), aspect, 0.1f, 400.0f);
  }
  renderer_->beginFrame(frameSettings());
  drawStatic();
  drawDynamic();
  if (overlay_) overlay_(*renderer_);
  renderer_->endFrame();
  stats_ = renderer_->lastFrameStats();
}

}  // namespace qv::render
