#pragma once
// Where the game finds its scene files and its generated assets (sounds).

#include <filesystem>
#include <string>

namespace qv::app {

struct AssetPaths {
  std::filesystem::path scenes;     // folder holding scenes/ and prefabs/
  std::filesystem::path generated;  // folder holding sounds/ made by the build
};

// `override` (--assets) wins; then an assets folder beside the executable; then the
// source tree the executable was built from.
AssetPaths findAssetPaths(const std::string& override, const std::filesystem::path& executable);

}  // namespace qv::app
