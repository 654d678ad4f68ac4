/*
 * Tells renderers which texture copies to drop. A texture holds weak references to their queues
 * and adds its id to each when it is destroyed or released; a renderer later collects the ids with
 * take(), which empties the queue.
 */
#include "scene/texture.h"

#include <algorithm>

namespace vantorel::scene {

void RetiredTextures::add(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  ids_.push_back(id);
}

std::vector<std::uint64_t> RetiredTextures::take() {
  std::lock_guard lock(mutex_);
  std::vector<std::uint64_t> out;
  out.swap(ids_);
  return out;
}

Texture::~Texture() {
  // No lock: nothing else can reach a texture that is being destroyed.
  for (auto& w : retire_to_)
    if (auto q = w.lock()) q->add(id_);
}

void Texture::retire_copies() {
  std::lock_guard lock(retire_mutex_);
  for (auto& w : retire_to_)
    if (auto q = w.lock()) q->add(id_);
  // Forgetting the queues keeps the destructor from reporting the id again; a renderer that makes
  // a new copy must register anew.
  retire_to_.clear();
}

void Texture::retire_into(const std::shared_ptr<RetiredTextures>& queue) const {
  std::lock_guard lock(retire_mutex_);
  std::erase_if(retire_to_, [](const std::weak_ptr<RetiredTextures>& w) { return w.expired(); });
  auto same = [&](const std::weak_ptr<RetiredTextures>& w) { return w.lock() == queue; };
  if (std::none_of(retire_to_.begin(), retire_to_.end(), same)) retire_to_.push_back(queue);
}

void RenderTarget::copy_from(const Image& src) {
  Image& dst = pixels();
  if (src.empty()) {
    dst.fill(0);
    return;
  }
  for (int y = 0; y < dst.height(); ++y) {
    // Integer division rounds down, so the index stays below the source height: 4 rows into 8 maps
    // row 7 to 3.
    int sy = y * src.height() / dst.height();
    for (int x = 0; x < dst.width(); ++x) dst.at(x, y) = src.at(x * src.width() / dst.width(), sy);
  }
}

}  // namespace vantorel::scene
