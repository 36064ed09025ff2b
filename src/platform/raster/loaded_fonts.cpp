// The fonts loaded so far, shared by everything that draws text.

#include <map>
#include <mutex>
#include <utility>

#include "platform/raster/system_font.h"

namespace qv::raster {

std::shared_ptr<const Font> systemFont(std::string_view family, bool bold) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, bool>, std::shared_ptr<const Font>> loaded;
  std::lock_guard lock(mutex);
  auto key = std::make_pair(std::string(family), bold);
  if (auto it = loaded.find(key); it != loaded.end()) return it->second;
  auto font = Font::load(findSystemFont(family, bold));
  loaded.emplace(std::move(key), font);
  return font;
}

}  // namespace qv::raster
