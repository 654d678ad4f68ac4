#include "editor/movie.h"

#include <memory>

#include "scene/engine.h"

namespace vantorel::editor {

Movie& Movie::of(scene::Engine& engine) {
  if (auto* m = engine.service<Movie>()) return *m;
  return engine.set_service(std::make_shared<Movie>());
}

void Movie::remove(std::size_t i) {
  if (i < frames_.size()) frames_.erase(frames_.begin() + std::ptrdiff_t(i));
}

void Movie::remove_last() {
  if (!frames_.empty()) frames_.pop_back();
}

void Movie::keep_first(std::size_t n) {
  if (n < frames_.size()) frames_.resize(n);
}

void Movie::keep(const std::vector<bool>& flags) {
  std::vector<Frame> kept;
  for (std::size_t k = 0; k < frames_.size(); ++k)
    if (k < flags.size() && flags[k]) kept.push_back(std::move(frames_[k]));
  frames_ = std::move(kept);
}

Movie Movie::as_stored() const {
  Movie m = *this;
  for (Frame& f : m.frames_) {
    // Label and text read back "" for an absent value ("0" only for a missing key); a position
    // code is absent when it is empty.
    if (!f.label) f.label = "";
    if (!f.text) f.text = "";
    if (f.position && f.position->empty()) f.position.reset();
  }
  return m;
}

}  // namespace vantorel::editor
