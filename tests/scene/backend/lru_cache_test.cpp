/*
 * Checks a cache of limited size that drops its least recently used entry when a new key would
 * exceed the limit. Lookups count as use, so the order of find() and put() calls decides which
 * entry goes next.
 */
#include "scene/backend/lru_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantorel::scene {
namespace {

TEST(LruCache, EvictsTheLeastRecentlyUsedAndReplacesOnPut) {
  LruCache<std::string, int> cache(3);
  cache.put("a", 1);
  cache.put("b", 2);
  cache.put("c", 3);
  // Without this lookup "a" would be the oldest and the one dropped by the next put.
  ASSERT_NE(cache.find("a"), nullptr);  // "b" is now the oldest
  cache.put("d", 4);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.find("b"), nullptr);
  EXPECT_EQ(*cache.find("a"), 1);
  EXPECT_EQ(*cache.find("c"), 3);
  EXPECT_EQ(*cache.find("d"), 4);
  cache.put("c", 30);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(*cache.find("c"), 30);
}

TEST(LruCache, EvictionFreesTheValue) {
  auto watched = std::make_shared<int>(5);
  LruCache<int, std::shared_ptr<int>> cache(1);
  cache.put(1, watched);
  // One count for watched and one for the cache's copy; back at 1, the cache has let go of its
  // copy.
  EXPECT_EQ(watched.use_count(), 2);
  cache.put(2, nullptr);
  EXPECT_EQ(watched.use_count(), 1);
}

TEST(LruCache, ReportsEveryEntryItDrops) {
  LruCache<int, int> cache(2);
  std::vector<int> dropped;
  // Set before the first put, so that both kinds of removal, over the limit and on request, are
  // recorded in order.
  cache.on_evict = [&](int& v) { dropped.push_back(v); };
  cache.put(1, 10);
  cache.put(2, 20);
  cache.put(3, 30);  // over the size limit: the oldest goes
  EXPECT_EQ(dropped, (std::vector<int>{10}));
  EXPECT_TRUE(cache.evict_oldest());
  EXPECT_EQ(dropped, (std::vector<int>{10, 20}));
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(*cache.find(3), 30);
  EXPECT_TRUE(cache.evict_oldest());
  EXPECT_FALSE(cache.evict_oldest()) << "nothing left to drop";
}

}  // namespace
}  // namespace vantorel::scene
