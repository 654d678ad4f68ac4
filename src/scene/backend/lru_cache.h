#pragma once
// A map with a size limit that drops the least recently used entry first.
#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace vantorel::scene {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
 public:
  explicit LruCache(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

  // The entry for `key`, marked as most recently used; null when absent.
  Value* find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return &it->second->second;
  }

  // Stores `value` under `key` (replacing an old one) and evicts beyond the capacity.
  Value& put(const Key& key, Value value) {
    if (auto it = index_.find(key); it != index_.end()) {
      entries_.erase(it->second);
      index_.erase(it);
    }
    entries_.emplace_front(key, std::move(value));
    index_.emplace(key, entries_.begin());
    while (entries_.size() > capacity_) evict_oldest();
    return entries_.front().second;
  }

  // Drops the least recently used entry; false when there is none.
  bool evict_oldest() {
    if (entries_.empty()) return false;
    if (on_evict) on_evict(entries_.back().second);
    index_.erase(entries_.back().first);
    entries_.pop_back();
    return true;
  }

  // Called with each entry the size limit or evict_oldest() drops (not on clear()).
  std::function<void(Value&)> on_evict;

  void clear() {
    index_.clear();
    entries_.clear();
  }
  std::size_t size() const { return entries_.size(); }

 private:
  std::size_t capacity_;
  std::list<std::pair<Key, Value>> entries_;  // most recent first
  std::unordered_map<Key, typename std::list<std::pair<Key, Value>>::iterator, Hash> index_;
};

}  // namespace vantorel::scene
