#include "platform/scene/scene_manager.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#if defined(__GLIBC__)  // defined by the standard headers above
#include <malloc.h>
#endif

#include "platform/log/log.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/world.h"

namespace qv::scene {

float BackgroundLoad::progress() const {
  if (done_) return 1.0f;
  return read_ ? 0.9f : 0.0f;
}

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager::~SceneManager() {
  // A background read still running must end before the manager goes.
  if (background_ && background_->future_.valid()) background_->future_.wait();
}

void SceneManager::setAssetRoot(std::filesystem::path root) {
  assetRoot_ = std::move(root);
}

std::vector<std::string> SceneManager::readSceneList() {
  const std::string file = "scenes/scene_list.json";
  std::ifstream in(assetRoot_ / file);
  if (!in) return {fmt::format("{}: /: cannot open {}", file, (assetRoot_ / file).string())};
  try {
    const auto j = nlohmann::json::parse(in, nullptr, true, true);
    const auto it = j.find("scenes");
    if (it == j.end() || !it->is_array()) return {file + ": /scenes: expected an array of names"};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < it->size(); ++i) {
      if (!(*it)[i].is_string()) return {fmt::format("{}: /scenes/{}: expected a name", file, i)};
      names.push_back((*it)[i].get<std::string>());
    }
    sceneList_ = std::move(names);
  } catch (const nlohmann::json::exception& e) {
    return {fmt::format("{}: /: not valid JSON: {}", file, e.what())};
  }
  return {};
}

int SceneManager::buildIndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < sceneList_.size(); ++i) {
    if (sceneList_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string SceneManager::fileOf(const std::string& name) const {
  const std::string file = name + ".json";
  std::error_code ec;
  if (!generatedScenes_.empty() && std::filesystem::is_regular_file(generatedScenes_ / file, ec)) {
    // An absolute path: the blueprint reader's asset root does not apply to it.
    return std::filesystem::absolute(generatedScenes_ / file, ec).string();
  }
  return "scenes/" + file;
}

std::vector<std::string> SceneManager::loadNow(const std::string& name) {
  if (buildIndexOf(name) < 0 && !sceneList_.empty()) {
    failedName_ = name;
    return {fmt::format("there is no scene named {} in the scene list", name)};
  }
  const SceneBlueprint bp = readSceneBlueprint(assetRoot_, fileOf(name), name);
  std::vector<std::string> errors;
  swapTo(bp, &errors);
  return errors;
}

void SceneManager::load(const std::string& name) {
  pending_ = name;
}

void SceneManager::load(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneList_.size())) {
    log::errorf("there is no scene with build index {}", buildIndex);
    return;
  }
  pending_ = sceneList_[static_cast<std::size_t>(buildIndex)];
}

std::shared_ptr<const BackgroundLoad> SceneManager::loadInBackground(const std::string& name) {
  auto job = std::make_shared<BackgroundLoad>();
  job->sceneName_ = name;
  auto read = [root = assetRoot_, file = fileOf(name), name] {
    return readSceneBlueprint(root, file, name);
  };
  try {
    job->future_ = std::async(std::launch::async, read);  // a copy: the fallback still needs it
  } catch (const std::system_error&) {
    // No threads (the web build): the read runs in the frame that looks for it.
    job->future_ = std::async(std::launch::deferred, std::move(read));
  }
  if (background_ && background_->future_.valid()) background_->future_.wait();
  background_ = job;
  return job;
}

void SceneManager::finishPendingLoad() {
  if (pending_) {
    const std::string name = *pending_;
    pending_.reset();
    for (const auto& e : loadNow(name)) log::error(e);
    return;
  }
  if (!background_) return;
  if (!background_->read_) {
    const auto status = background_->future_.wait_for(std::chrono::seconds(0));
    if (waitForReads_ || status == std::future_status::deferred)
      background_->future_.wait();
    else if (status != std::future_status::ready)
      return;
    background_->read_ = true;
    return;  // the swap happens in the next frame, so the progress bar can show 0.9 once
  }
  auto job = std::move(background_);
  const SceneBlueprint bp = job->future_.get();
  std::vector<std::string> errors;
  if (!swapTo(bp, &errors)) {
    job->failed_ = true;
    for (const auto& e : errors) log::error(e);
  }
  job->done_ = true;
}

namespace {

// A scene load frees a whole scene and allocates the next one: thousands of nodes, components,
// meshes, textures. glibc keeps the freed pages for later; handing them back after each load
// keeps 15 to 30 MB less resident over a long run of menu and mission round trips (measured
// with the renderer on). It does not stop the slower creep of about 20 KB a round trip that
// remains with the renderer on; the malloc heap itself stays flat, so that creep is elsewhere.
void returnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace

bool SceneManager::swapTo(const SceneBlueprint& blueprint, std::vector<std::string>* errors) {
  InstantiatedScene scene = instantiateScene(blueprint, world_.registry(), catalog_, &world_);
  if (!scene.ok()) {
    *errors = std::move(scene.errors);
    failedName_ = blueprint.name;
    return false;
  }
  failedName_.clear();
  world_.unloadSceneNodes();
  activeName_ = blueprint.name;
  world_.adoptScene(std::move(scene.roots));
  auto hooks = loadedHooks_;
  for (auto& [id, hook] : hooks) hook(activeName_);
  log::infof("scene {} loaded ({} nodes)", activeName_, blueprint.nodeCount);
  returnFreedMemory();
  return true;
}

int SceneManager::addSceneLoadedHook(std::function<void(const std::string&)> hook) {
  loadedHooks_.emplace_back(nextHookId_, std::move(hook));
  return nextHookId_++;
}

void SceneManager::removeSceneLoadedHook(int id) {
  std::erase_if(loadedHooks_, [id](const auto& h) { return h.first == id; });
}

}  // namespace qv::scene
