/*
 * Serves sprite images from a cache keyed by text that joins an id or a content hash with the
 * pixel size. The list owns the entries in order of use, the index maps each key to its list node,
 * and bytes_ holds the sum of the listed images' sizes. These three change together under mutex_.
 * Rasterizing happens outside the lock, so a lookup and the later insertion are two separate
 * critical sections.
 */
#include "platform/raster/sprite_cache.h"

#include <fmt/format.h>

#include "platform/raster/sprite_json.h"
#include "platform/raster/sprite_rasterizer.h"

namespace qv::raster {
namespace {

std::size_t imageBytes(const Image& image) {
  return image.bytes().size();
}

}  // namespace

std::uint64_t hashSprite(const SpriteDesc& desc) {
  // FNV-1a: stable across runs and platforms, unlike std::hash.
  std::uint64_t h = 14695981039346656037ull;
  // Strings set in code may hold invalid UTF-8; replacing it keeps dump() from throwing.
  const std::string canonical =
      spriteToJson(desc).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  for (const char c : canonical) {
    // Where char is signed, a byte above 127 would sign-extend and flip the upper bits of the
    // hash, giving other values than on platforms with unsigned char.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

SpriteCache::SpriteCache(std::size_t byteBudget) : budget_(byteBudget) {}

std::shared_ptr<const Image> SpriteCache::get(std::string_view id, const SpriteDesc& desc,
                                              int widthPx, int heightPx) {
  return lookupOrRasterize(fmt::format("id:{}@{}x{}", id, widthPx, heightPx), desc, widthPx,
                           heightPx);
}

std::shared_ptr<const Image> SpriteCache::take(std::string_view id, const SpriteDesc& desc,
                                               int widthPx, int heightPx) {
  const std::string key = fmt::format("id:{}@{}x{}", id, widthPx, heightPx);
  {
    std::lock_guard lock(mutex_);
    if (auto it = index_.find(key); it != index_.end()) {
      // The pointer is moved out before the node is erased, and its size is subtracted so that
      // bytes_ still matches what the list holds.
      std::shared_ptr<const Image> image = std::move(it->second->image);
      bytes_ -= imageBytes(*image);
      lru_.erase(it->second);
      index_.erase(it);
      ++stats_.hits;
      return image;
    }
    ++stats_.misses;
  }
  return std::make_shared<const Image>(rasterizeSprite(desc, widthPx, heightPx));
}

std::shared_ptr<const Image> SpriteCache::get(const SpriteDesc& desc, int widthPx, int heightPx) {
  // The "hash:" prefix keeps these keys apart from the "id:" ones.
  return lookupOrRasterize(fmt::format("hash:{:016x}@{}x{}", hashSprite(desc), widthPx, heightPx),
                           desc, widthPx, heightPx);
}

std::shared_ptr<const Image> SpriteCache::lookupOrRasterize(const std::string& key,
                                                            const SpriteDesc& desc, int widthPx,
                                                            int heightPx) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = index_.find(key); it != index_.end()) {
      // Splicing relinks the node without copying it, so the iterator stored in index_ stays
      // valid.
      lru_.splice(lru_.begin(), lru_, it->second);
      ++stats_.hits;
      return it->second->image;
    }
    ++stats_.misses;
  }
  // Rasterized without the lock so other threads keep hitting the cache meanwhile.
  auto image = std::make_shared<const Image>(rasterizeSprite(desc, widthPx, heightPx));
  std::lock_guard lock(mutex_);
  // Another thread may have stored this key meanwhile; its image wins, so a key is never listed
  // twice.
  if (auto it = index_.find(key); it != index_.end()) return it->second->image;
  // An image above the whole budget is returned uncached, as storing it would evict every entry,
  // itself included.
  if (imageBytes(*image) > budget_) return image;
  lru_.push_front({key, image});
  index_.emplace(key, lru_.begin());
  bytes_ += imageBytes(*image);
  evictLocked();
  return image;
}

// The caller must hold mutex_. Size and key are read from the oldest entry before pop_back
// destroys it.
void SpriteCache::evictLocked() {
  while (bytes_ > budget_ && !lru_.empty()) {
    bytes_ -= imageBytes(*lru_.back().image);
    index_.erase(lru_.back().key);
    lru_.pop_back();
    ++stats_.evictions;
  }
}

void SpriteCache::clear() {
  std::lock_guard lock(mutex_);
  lru_.clear();
  index_.clear();
  bytes_ = 0;
}

std::size_t SpriteCache::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

std::size_t SpriteCache::entries() const {
  std::lock_guard lock(mutex_);
  return lru_.size();
}

SpriteCache::Stats SpriteCache::stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

}  // namespace qv::raster
