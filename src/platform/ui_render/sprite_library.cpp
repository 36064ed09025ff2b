/*
 * Reads named sprite descriptions from JSON into one map and looks them up. Expected failures come
 * back as messages at the level they occur: an unreadable folder ends the load, a malformed file
 * loses that file, and a bad sprite loses just that entry.
 */
#include "platform/ui_render/sprite_library.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/raster/sprite_json.h"

namespace qv::ui_render {

std::vector<std::string> SpriteLibrary::loadDir(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (ec) return {fmt::format("{}: cannot read the sprite folder: {}", dir.string(), ec.message())};
  // Directory order is unspecified, and a later file replaces an earlier one's sprite of the same
  // name; sorting makes the winner predictable.
  std::sort(files.begin(), files.end());
  std::vector<std::string> errors;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto more = loadText("sprites/" + file.filename().string(), text.str());
    errors.insert(errors.end(), more.begin(), more.end());
  }
  return errors;
}

std::vector<std::string> SpriteLibrary::loadText(const std::string& fileName,
                                                 std::string_view text) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text, nullptr, true, true);
  } catch (const nlohmann::json::exception& e) {
    return {fmt::format("{}: /: not valid JSON: {}", fileName, e.what())};
  }
  if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
    return {fileName + ": /sprites: expected an object of named sprites"};
  }
  std::vector<std::string> errors;
  for (const auto& [name, desc] : doc["sprites"].items()) {
    try {
      // The reader's messages read "<source>: <pointer in the sprite>: what".
      std::string source = fileName;
      source += ": /sprites/";
      source += name;
      // The description is read before the map changes, so a failed one leaves any earlier sprite
      // of that name.
      sprites_.insert_or_assign(name, raster::spriteFromJson(desc, source));
    } catch (const raster::RasterError& e) {
      errors.emplace_back(e.what());
    }
  }
  return errors;
}

// Map nodes do not move, so the pointer survives later loads, though reloading the name overwrites
// what it points to.
const raster::SpriteDesc* SpriteLibrary::find(std::string_view name) const {
  const auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace qv::ui_render
