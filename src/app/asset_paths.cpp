/*
 * Picks the folder scene files are read from and the folder of built assets by probing the disk,
 * then hands both to the scene manager. The two are chosen separately, so they may lie in
 * different places.
 */
#include "app/asset_paths.h"

#include "platform/scene/scene_manager.h"

namespace qv::app {
namespace {

bool hasSceneList(const std::filesystem::path& dir) {
  // The error_code form makes an unreadable folder count as having no list instead of throwing.
  std::error_code ec;
  return std::filesystem::exists(dir / "scenes" / "scene_list.json", ec);
}

}  // namespace

AssetPaths findAssetPaths(const std::string& override, const std::filesystem::path& executable) {
  AssetPaths paths;
  const std::filesystem::path beside = executable.parent_path() / "assets";
  if (!override.empty()) {
    paths.scenes = override;
  } else if (hasSceneList(beside)) {
    paths.scenes = beside;
  } else {
    paths.scenes = QV_SOURCE_ASSET_DIR;
  }
  std::error_code ec;
  // The override plays no part here; sounds beside the executable decide.
  paths.generated = std::filesystem::exists(beside / "sounds", ec)
                        ? beside
                        : std::filesystem::path(QV_BUILD_ASSET_DIR);
  return paths;
}

void useAssetPaths(scene::SceneManager& scenes, const AssetPaths& paths) {
  scenes.setAssetRoot(paths.scenes);
  scenes.setGeneratedSceneFolder(paths.generated / "scenes");
}

}  // namespace qv::app
