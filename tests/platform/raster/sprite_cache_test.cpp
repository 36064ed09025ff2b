/*
 * Checks the cache that hands out shared, finished sprite images. A request is looked up by id or
 * by content hash together with its size; a miss is rasterized and kept if the byte budget allows.
 * The tests tell a cached image from a fresh one by comparing pointers, and follow the hit, miss
 * and eviction counters, entry count and byte total.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/raster/raster_error.h"
#include "platform/raster/sprite_cache.h"
#include "platform/raster/sprite_rasterizer.h"

namespace qv::raster {
namespace {

SpriteDesc dot(Rgba colour) {
  return singleLayerSprite(CircleShape{}, SolidFill{colour});
}

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

TEST(SpriteCache, RasterizesOncePerIdAndSize) {
  SpriteCache cache;
  // The size is part of the key: the second request is the one hit, while 48x48 under the same id
  // is a second miss.
  const auto a = cache.get("hud/dot", dot(kRed), 32, 32);
  const auto b = cache.get("hud/dot", dot(kRed), 32, 32);
  const auto c = cache.get("hud/dot", dot(kRed), 48, 48);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_NE(a.get(), c.get());
  EXPECT_EQ(c->width(), 48);
  EXPECT_EQ(*a, rasterizeSprite(dot(kRed), 32, 32));
  EXPECT_EQ(cache.stats().hits, 1u);
  EXPECT_EQ(cache.stats().misses, 2u);
  EXPECT_EQ(cache.bytes(), (32u * 32u + 48u * 48u) * 4u);
}

TEST(SpriteCache, UnnamedSpritesAreKeyedByContent) {
  SpriteCache cache;
  const auto red = cache.get(dot(kRed), 16, 16);
  // Holding red keeps its memory alive, so an equal address can only mean the same image.
  EXPECT_EQ(cache.get(dot(kRed), 16, 16).get(), red.get());
  EXPECT_NE(cache.get(dot(kGreen), 16, 16).get(), red.get());
  // An id and a content hash never collide.
  EXPECT_NE(cache.get("x", dot(kRed), 16, 16).get(), red.get());
  EXPECT_EQ(hashSprite(dot(kRed)), hashSprite(dot(kRed)));
  EXPECT_NE(hashSprite(dot(kRed)), hashSprite(dot(kGreen)));
  // Names set in code are not checked for UTF-8; hashing still works.
  const SpriteDesc odd = singleLayerSprite(GlyphShape{U'A',
                                                      "Bad\xFF"
                                                      "Family"});
  // The family literal is split after \xFF because a hex escape takes in every hex digit that
  // follows, here the F and a of Family.
  EXPECT_EQ(hashSprite(odd), hashSprite(odd));
}

TEST(SpriteCache, EvictsTheLeastRecentlyUsedBeyondTheBudget) {
  const std::size_t one = std::size_t{16} * 16 * 4;
  // One image takes 1024 bytes and the budget is 2560, so two fit and a third, at 3072, forces an
  // eviction.
  SpriteCache cache(2 * one + one / 2);
  const auto red = cache.get("red", dot(kRed), 16, 16);
  cache.get("green", dot(kGreen), 16, 16);
  cache.get("red", dot(kRed), 16, 16);  // red is now the most recent
  cache.get("blue", dot(kBlue), 16, 16);
  EXPECT_EQ(cache.entries(), 2u);
  EXPECT_EQ(cache.bytes(), 2 * one);
  EXPECT_EQ(cache.stats().evictions, 1u);
  const auto misses = cache.stats().misses;
  EXPECT_EQ(cache.get("red", dot(kRed), 16, 16).get(), red.get());
  EXPECT_EQ(cache.stats().misses, misses);
  // A miss here shows that green was the entry dropped for blue, because red had been used since.
  cache.get("green", dot(kGreen), 16, 16);
  EXPECT_EQ(cache.stats().misses, misses + 1);
  // An evicted image stays valid for whoever still holds it.
  EXPECT_EQ(red->at(8, 8), kRed);
}

TEST(SpriteCache, TakingHandsOverAWarmedImageAndKeepsNoCopy) {
  SpriteCache cache;
  const auto warmed = cache.get("hud/dot", dot(kRed), 32, 32);
  cache.get("hud/other", dot(kGreen), 16, 16);
  const auto taken = cache.take("hud/dot", dot(kRed), 32, 32);
  EXPECT_EQ(taken.get(), warmed.get()) << "a warmed image is not rasterized again";
  // Only hud/other is left, with its 1024 bytes: take removed the entry along with handing it
  // over.
  EXPECT_EQ(cache.entries(), 1u);
  EXPECT_EQ(cache.bytes(), 16u * 16u * 4u);
  const auto misses = cache.stats().misses;
  const auto cold = cache.take("hud/dot", dot(kRed), 32, 32);
  EXPECT_EQ(*cold, rasterizeSprite(dot(kRed), 32, 32));
  EXPECT_EQ(cache.stats().misses, misses + 1);
  EXPECT_EQ(cache.entries(), 1u) << "a miss is not kept";
}

TEST(SpriteCache, OversizedImagesAreReturnedButNotKept) {
  // A 32x32 image needs 4096 bytes, far more than the whole budget of 100.
  SpriteCache cache(100);
  const auto big = cache.get("big", dot(kRed), 32, 32);
  EXPECT_EQ(big->width(), 32);
  EXPECT_EQ(cache.entries(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
}

TEST(SpriteCache, ErrorsPropagateAndLeaveTheCacheUnchanged) {
  SpriteCache cache;
  // The failed request must leave no half-made entry behind.
  EXPECT_THROW(cache.get("bad", dot(kRed), 0, 16), RasterError);
  EXPECT_EQ(cache.entries(), 0u);
  cache.get("ok", dot(kRed), 8, 8);
  cache.clear();
  EXPECT_EQ(cache.entries(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
}

TEST(SpriteCache, ConcurrentRequestsAgree) {
  SpriteCache cache;
  std::vector<std::shared_ptr<const Image>> results(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < results.size(); ++i) {
    // i is captured by value because the loop goes on changing it. Each thread writes only its own
    // slot of results, so that vector needs no lock, and it is read after the joins.
    threads.emplace_back([&, i] {
      for (int k = 0; k < 20; ++k) cache.get(k % 2 ? "a" : "b", dot(k % 2 ? kRed : kBlue), 24, 24);
      results[i] = cache.get("a", dot(kRed), 24, 24);
    });
  }
  for (auto& t : threads) t.join();
  // Threads that miss the same key at once must still end up with one shared image.
  for (const auto& r : results) EXPECT_EQ(r.get(), results[0].get());
  EXPECT_EQ(cache.entries(), 2u);
}

}  // namespace
}  // namespace qv::raster
