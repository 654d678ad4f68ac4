#include "scene/log.h"

#include <cstdio>

namespace vantorel::scene {

void Log::write(const std::string& line) {
  if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
  recent_.push_back(line);
  if (recent_.size() > 500) recent_.erase(recent_.begin(), recent_.begin() + 100);
  // A listener may unsubscribe while we call it: iterate over a copy.
  auto copy = listeners_;
  for (auto& l : copy) l.fn(line);
}

int Log::subscribe(Listener listener) {
  listeners_.push_back({next_id_, std::move(listener)});
  return next_id_++;
}

void Log::unsubscribe(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

}  // namespace vantorel::scene
