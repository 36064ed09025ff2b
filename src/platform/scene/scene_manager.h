#pragma once
// Scene loading by name or build index. A plain load takes effect at the end of the frame; a
// background load reads and parses the file on another thread while frames go on, then on the
// main thread builds the new scene's nodes at the end of one frame (or of several, a slice of
// time each, with a build budget) and swaps them in at the end of the next, so no single frame
// pays for both. A scene with errors is logged and the current one
// keeps running. Nodes marked to survive loads stay.

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/scene_blueprint.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/value_types.h"

namespace qv::scene {

class World;

class BackgroundLoad {
 public:
  [[nodiscard]] bool done() const { return done_; }
  [[nodiscard]] bool failed() const { return failed_; }
  // 0 while reading, 0.9 once read (the nodes being built, waiting for the swap), 1 when the
  // scene runs.
  [[nodiscard]] float progress() const;
  [[nodiscard]] const std::string& sceneName() const { return sceneName_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  std::future<SceneBlueprint> future_;
  std::optional<SceneBlueprint> blueprint_;  // read, being built
  std::unique_ptr<SceneBuilder> builder_;
  std::optional<InstantiatedScene> built_;  // nodes made, not swapped in yet
  std::size_t builtNodeCount_ = 0;
  bool read_ = false;
  bool done_ = false;
  bool failed_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  // Where scene files live: <assetRoot>/scenes/<name>.json and <assetRoot>/scenes/scene_list.json.
  void setAssetRoot(std::filesystem::path root);
  [[nodiscard]] const std::filesystem::path& assetRoot() const { return assetRoot_; }
  // Scenes the build writes (the missions, from their level plans): a scene file found in this
  // folder is read from there; its prefabs still come from the asset root.
  void setGeneratedSceneFolder(std::filesystem::path folder) {
    generatedScenes_ = std::move(folder);
  }
  void setAssetCatalog(const AssetCatalog* catalog) { catalog_ = catalog; }
  // Reads the scene list; errors are returned as messages.
  std::vector<std::string> readSceneList();
  void setSceneList(std::vector<std::string> names) { sceneList_ = std::move(names); }
  [[nodiscard]] const std::vector<std::string>& sceneList() const { return sceneList_; }
  [[nodiscard]] int buildIndexOf(const std::string& name) const;

  // Loads at once (start-up); the errors, empty when the scene runs.
  std::vector<std::string> loadNow(const std::string& name);
  // Takes effect at the end of this frame.
  void load(const std::string& name);
  void load(int buildIndex);
  std::shared_ptr<const BackgroundLoad> loadInBackground(const std::string& name);
  // As a player's game would have it: in the background, without a long frame; runs that wait
  // for background reads (headless) load at the end of this frame instead, so scripts keep
  // the same frames.
  void loadWithoutStall(const std::string& name);

  [[nodiscard]] const std::string& activeSceneName() const { return activeName_; }
  [[nodiscard]] int activeBuildIndex() const { return buildIndexOf(activeName_); }
  // Headless runs wait for a background read at the end of the frame that started it, so the
  // same inputs give the same frames; the player's game never waits.
  void setWaitForBackgroundReads(bool wait) { waitForReads_ = wait; }
  // A player's game builds a background load's nodes for about this many milliseconds at the
  // end of each frame until they are all made; zero builds them all in one frame.
  void setBuildBudget(double milliseconds) { buildBudgetMs_ = milliseconds; }
  [[nodiscard]] bool loadPending() const { return pending_.has_value() || background_ != nullptr; }
  // The scene whose latest load failed (its errors were logged), until a load succeeds; empty
  // when the latest load went through. Screens waiting for a scene use it to offer a way back.
  [[nodiscard]] const std::string& lastFailedScene() const { return failedName_; }

  // Runs after each scene swap, with the new scene's name.
  int addSceneLoadedHook(std::function<void(const std::string&)> hook);
  void removeSceneLoadedHook(int id);

  // Called by the world at the end of every frame.
  void finishPendingLoad();

 private:
  std::string fileOf(const std::string& name) const;
  bool swapTo(const SceneBlueprint& blueprint, std::vector<std::string>* errors);
  // The halves of a swap: the new nodes (nullopt, with `errors` set, when the scene has
  // errors), then putting them in place of the current scene.
  std::optional<InstantiatedScene> build(const SceneBlueprint& blueprint,
                                         std::vector<std::string>* errors);
  void adopt(InstantiatedScene scene, const std::string& name, std::size_t nodeCount);
  void finishBackgroundLoad();
  // A slice of building the read scene; true once its nodes are made or it failed.
  bool buildSlice(BackgroundLoad& job, std::vector<std::string>* errors);
  void releaseBlueprint(BackgroundLoad& job);
  void returnFreedMemory();

  World& world_;
  std::filesystem::path assetRoot_ = "assets";
  std::filesystem::path generatedScenes_;
  const AssetCatalog* catalog_ = nullptr;
  std::vector<std::string> sceneList_;
  std::string activeName_;
  std::string failedName_;
  std::optional<std::string> pending_;
  std::shared_ptr<BackgroundLoad> background_;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> loadedHooks_;
  int nextHookId_ = 1;
  bool waitForReads_ = false;
  double buildBudgetMs_ = 0.0;
  std::future<void> trimming_;
  std::future<void> releasing_;
};

}  // namespace qv::scene
