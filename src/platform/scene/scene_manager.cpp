#include "platform/scene/scene_manager.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#if defined(__GLIBC__)  // defined by the standard headers above
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "platform/compat/worker_threads.h"
#include "platform/log/log.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/world.h"

namespace qv::scene {

namespace {

// Work beside the frames yields to them: on a phone-class pair of cores the frame and the
// software rasterizer's threads have every core, and a read or a free left to run at the same
// priority lengthens the frames it shares them with.
void yieldToTheFrames() {
#if defined(__linux__)
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);  // this thread only
#endif
}

}  // namespace

float BackgroundLoad::progress() const {
  if (done_) return 1.0f;
  return read_ ? 0.9f : 0.0f;
}

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager::~SceneManager() {
  // A background read still running must end before the manager goes.
  if (background_ && background_->future_.valid()) background_->future_.wait();
  if (trimming_.valid()) trimming_.wait();
  if (releasing_.valid()) releasing_.wait();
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
  // A run that waits for the read (headless) wants it done soonest instead.
  auto readBeside = [read, yield = !waitForReads_] {
    if (yield) yieldToTheFrames();
    return read();
  };
  // Without threads (the web build) the read runs in the frame that looks for it.
  try {
    job->future_ = kWorkerThreads ? std::async(std::launch::async, readBeside)  // the fallback
                                  : std::async(std::launch::deferred, read);    // still needs read
  } catch (const std::system_error&) {
    job->future_ = std::async(std::launch::deferred, std::move(read));
  }
  if (background_ && background_->future_.valid()) background_->future_.wait();
  background_ = job;
  return job;
}

void SceneManager::loadWithoutStall(const std::string& name) {
  if (waitForReads_) {
    load(name);
  } else {
    (void)loadInBackground(name);
  }
}

void SceneManager::finishPendingLoad() {
  if (pending_) {
    const std::string name = *pending_;
    pending_.reset();
    for (const auto& e : loadNow(name)) log::error(e);
    return;
  }
  if (background_) finishBackgroundLoad();
}

void SceneManager::finishBackgroundLoad() {
  // Held here: a scene-loaded hook may start the next load, which replaces background_.
  const std::shared_ptr<BackgroundLoad> held = background_;
  BackgroundLoad& job = *held;
  if (!job.read_) {
    const auto status = job.future_.wait_for(std::chrono::seconds(0));
    if (waitForReads_ || status == std::future_status::deferred)
      job.future_.wait();
    else if (status != std::future_status::ready)
      return;
    job.read_ = true;
    return;  // the swap happens in the next frame, so the progress bar can show 0.9 once
  }
  std::vector<std::string> errors;
  if (!job.built_) {
    if (waitForReads_) {
      // Headless runs swap in this frame, as they always did: their scripts count frames.
      const SceneBlueprint bp = job.future_.get();
      job.done_ = true;
      job.failed_ = !swapTo(bp, &errors);
    } else if (buildSlice(job, &errors)) {
      // A player's game swaps the built nodes in at the end of the next frame.
      job.failed_ = !job.built_;
      job.done_ = job.failed_;
    }
  } else {
    adopt(std::move(*job.built_), job.sceneName_, job.builtNodeCount_);
    job.built_.reset();
    job.done_ = true;
  }
  for (const auto& e : errors) log::error(e);
  if (job.done_ && background_ == held) background_.reset();
}

bool SceneManager::buildSlice(BackgroundLoad& job, std::vector<std::string>* errors) {
  if (!job.builder_) {
    job.blueprint_.emplace(job.future_.get());
    job.builtNodeCount_ = job.blueprint_->nodeCount;
    job.builder_ =
        std::make_unique<SceneBuilder>(*job.blueprint_, world_.registry(), catalog_, &world_);
  }
  const auto start = std::chrono::steady_clock::now();
  const double budget = buildBudgetMs_;
  const bool complete = job.builder_->advance([start, budget] {
    if (budget <= 0.0) return false;
    const auto spent = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::milli>(spent).count() > budget;
  });
  if (!complete) return false;
  InstantiatedScene scene = job.builder_->take();
  job.builder_.reset();
  releaseBlueprint(job);
  if (scene.ok()) {
    job.built_ = std::move(scene);
  } else {
    *errors = std::move(scene.errors);
    failedName_ = job.sceneName_;
  }
  return true;
}

// A mission's parsed file is a few megabytes in thousands of small pieces; a player's game
// frees them on another thread (nothing else holds them) instead of in a frame.
void SceneManager::releaseBlueprint(BackgroundLoad& job) {
  auto blueprint = std::make_shared<SceneBlueprint>(std::move(*job.blueprint_));
  job.blueprint_.reset();
  if (!kWorkerThreads) return;
  if (releasing_.valid()) releasing_.wait();
  try {
    releasing_ = std::async(std::launch::async,
                            [blueprint = std::move(blueprint)]() mutable { blueprint.reset(); });
  } catch (const std::system_error&) {
    // Freed here, as the lambda's copy goes.
  }
}

// A scene load frees a whole scene and allocates the next one: thousands of nodes, components,
// meshes, textures. glibc keeps the freed pages for later; handing them back after each load
// keeps 15 to 30 MB less resident over a long run of menu and mission round trips (measured
// with the renderer on). It does not stop the slower creep of about 20 KB a round trip that
// remains with the renderer on; the malloc heap itself stays flat, so that creep is elsewhere.
// Handing them back takes about 9 ms after a mission load: a player's game does it on another
// thread beside the frames (malloc_trim is thread-safe); headless runs do it at once.
void SceneManager::returnFreedMemory() {
#if defined(__GLIBC__)
  const auto trim = [] { malloc_trim(0); };
  const auto trimBeside = [trim] {
    yieldToTheFrames();
    trim();
  };
  if (waitForReads_) {
    trim();
    return;
  }
  if (trimming_.valid() &&
      trimming_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return;  // the last one is still at it
  }
  try {
    trimming_ = std::async(std::launch::async, trimBeside);
  } catch (const std::system_error&) {
    trim();
  }
#endif
}

bool SceneManager::swapTo(const SceneBlueprint& blueprint, std::vector<std::string>* errors) {
  std::optional<InstantiatedScene> scene = build(blueprint, errors);
  if (!scene) return false;
  adopt(std::move(*scene), blueprint.name, blueprint.nodeCount);
  return true;
}

std::optional<InstantiatedScene> SceneManager::build(const SceneBlueprint& blueprint,
                                                     std::vector<std::string>* errors) {
  InstantiatedScene scene = instantiateScene(blueprint, world_.registry(), catalog_, &world_);
  if (!scene.ok()) {
    *errors = std::move(scene.errors);
    failedName_ = blueprint.name;
    return std::nullopt;
  }
  return scene;
}

void SceneManager::adopt(InstantiatedScene scene, const std::string& name, std::size_t nodeCount) {
  failedName_.clear();
  world_.unloadSceneNodes();
  activeName_ = name;
  world_.adoptScene(std::move(scene.roots));
  auto hooks = loadedHooks_;
  for (auto& [id, hook] : hooks) hook(activeName_);
  log::infof("scene {} loaded ({} nodes)", activeName_, nodeCount);
  returnFreedMemory();
}

int SceneManager::addSceneLoadedHook(std::function<void(const std::string&)> hook) {
  loadedHooks_.emplace_back(nextHookId_, std::move(hook));
  return nextHookId_++;
}

void SceneManager::removeSceneLoadedHook(int id) {
  std::erase_if(loadedHooks_, [id](const auto& h) { return h.first == id; });
}

}  // namespace qv::scene
