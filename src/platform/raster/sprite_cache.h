#pragma once
// Rasterized sprites by (sprite, pixel size), so the UI rasterizes a sprite once per size it
// shows it at instead of every frame. Least recently used images are dropped beyond a byte
// budget; images are shared, so one still in use stays valid after eviction. Thread-safe
// (scene loading warms the cache in the background).

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/raster/image.h"
#include "platform/raster/sprite_desc.h"

namespace qv::raster {

// Stable hash of a description's canonical JSON form (equal descriptions, equal hashes).
std::uint64_t hashSprite(const SpriteDesc& desc);

class SpriteCache {
 public:
  struct Stats {
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
    std::uint64_t evictions = 0;
  };

  explicit SpriteCache(std::size_t byteBudget = std::size_t{64} << 20);

  // Keyed by `id` (e.g. "menu/play_button"), which must always name the same description.
  std::shared_ptr<const Image> get(std::string_view id, const SpriteDesc& desc, int widthPx,
                                   int heightPx);
  // Keyed by hashSprite(desc), for sprites without a name.
  std::shared_ptr<const Image> get(const SpriteDesc& desc, int widthPx, int heightPx);
  // For a caller that keeps the picture elsewhere (a texture uploaded from it): the cached image
  // leaves the cache with it, and a miss is rasterized without being kept, so no copy stays here.
  std::shared_ptr<const Image> take(std::string_view id, const SpriteDesc& desc, int widthPx,
                                    int heightPx);

  void clear();
  [[nodiscard]] std::size_t bytes() const;
  [[nodiscard]] std::size_t entries() const;
  [[nodiscard]] Stats stats() const;

 private:
  struct Entry {
    std::string key;
    std::shared_ptr<const Image> image;
  };
  std::shared_ptr<const Image> lookupOrRasterize(const std::string& key, const SpriteDesc& desc,
                                                 int widthPx, int heightPx);
  void evictLocked();

  std::size_t budget_;
  mutable std::mutex mutex_;
  std::list<Entry> lru_;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::size_t bytes_ = 0;
  Stats stats_;
};

}  // namespace qv::raster
