/*
 * Checks that the cache keeps to its capacity by dropping the entry unused for longest, that a
 * find counts as a use, and that a dropped value is destroyed.
 */
#include "scene/backend/lru_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vantorel::scene {
namespace {

TEST(LruCache, EvictsTheLeastRecentlyUsedAndReplacesOnPut) {
  LruCache<std::string, int> cache(3);
  cache.put("a", 1);
  cache.put("b", 2);
  cache.put("c", 3);
  ASSERT_NE(cache.find("a"), nullptr);  // "b" is now the oldest
  cache.put("d", 4);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.find("b"), nullptr);
  EXPECT_EQ(*cache.find("a"), 1);
  EXPECT_EQ(*cache.find("c"), 3);
  EXPECT_EQ(*cache.find("d"), 4);
  // Putting a key that is present replaces its value without adding an entry, so nothing is
  // evicted.
  cache.put("c", 30);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(*cache.find("c"), 30);
}

TEST(LruCache, EvictionFreesTheValue) {
  auto watched = std::make_shared<int>(5);
  LruCache<int, std::shared_ptr<int>> cache(1);
  cache.put(1, watched);
  // Two owners: this test and the cache's copy.
  EXPECT_EQ(watched.use_count(), 2);
  cache.put(2, nullptr);
  EXPECT_EQ(watched.use_count(), 1);
}

}  // namespace
}  // namespace vantorel::scene
