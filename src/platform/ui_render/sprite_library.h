#pragma once
// The game's named sprites: vector descriptions read from assets/sprites/*.json, each file
// {"sprites": {"name": SPRITE, ...}}. Scene files refer to sprites by these names.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/raster/sprite_desc.h"

namespace qv::ui_render {

class SpriteLibrary {
 public:
  // Reads every *.json of `dir` in name order; the errors name the file and JSON pointer.
  std::vector<std::string> loadDir(const std::filesystem::path& dir);
  // Parses one file's text (tests).
  std::vector<std::string> loadText(const std::string& fileName, std::string_view text);

  [[nodiscard]] const raster::SpriteDesc* find(std::string_view name) const;
  [[nodiscard]] bool contains(std::string_view name) const { return find(name) != nullptr; }
  [[nodiscard]] std::size_t size() const { return sprites_.size(); }

 private:
  std::map<std::string, raster::SpriteDesc, std::less<>> sprites_;
};

}  // namespace qv::ui_render
