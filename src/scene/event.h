#pragma once
// A multicast event: subscribe returns an id, unsubscribe takes it back. Safe to change the
// subscriptions from inside a handler: a handler removed during a call is not called after.
#include <functional>
#include <memory>
#include <vector>

namespace vantorel::scene {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  int subscribe(Handler h) {
    entries_.push_back(std::make_shared<Entry>(Entry{next_id_, std::move(h), true}));
    return next_id_++;
  }
  void unsubscribe(int id) {
    for (auto& e : entries_)
      if (e->id == id) e->live = false;
    std::erase_if(entries_, [id](const auto& e) { return e->id == id; });
  }
  void clear() {
    for (auto& e : entries_) e->live = false;
    entries_.clear();
  }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  void emit(Args... args) {
    auto copy = entries_;
    for (auto& e : copy)
      if (e->live) e->fn(args...);
  }

 private:
  struct Entry {
    int id;
    Handler fn;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  int next_id_ = 1;
};

}  // namespace vantorel::scene
