#pragma once
// Where the game finds its scene files and its generated assets (sounds).

#include <filesystem>
#include <string>

namespace qv::scene {
class SceneManager;
}

namespace qv::app {

struct AssetPaths {
  std::filesystem::path scenes;     // folder holding scenes/ and prefabs/
  std::filesystem::path generated;  // folder holding what the build makes: sounds/, scenes/
};

// `override` (--assets) wins; then an assets folder beside the executable; then the
// source tree the executable was built from.
AssetPaths findAssetPaths(const std::string& override, const std::filesystem::path& executable);

// Points the scene manager at both folders: scene files and prefabs from `scenes`, the scenes
// the build writes from `generated`.
void useAssetPaths(scene::SceneManager& scenes, const AssetPaths& paths);

}  // namespace qv::app
