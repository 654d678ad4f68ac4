#include "scene/texture.h"

#include <mutex>

namespace vantorel::scene {

namespace {
std::mutex g_retired_mutex;
std::vector<std::uint64_t>& retired() {
  static std::vector<std::uint64_t> v;
  return v;
}
}  // namespace

void Texture::retire(std::uint64_t id) {
  std::lock_guard lock(g_retired_mutex);
  retired().push_back(id);
}

std::vector<std::uint64_t> Texture::take_retired_ids() {
  std::lock_guard lock(g_retired_mutex);
  std::vector<std::uint64_t> out;
  out.swap(retired());
  return out;
}

void RenderTarget::copy_from(const Image& src) {
  Image& dst = pixels();
  if (src.empty()) {
    dst.fill(0);
    return;
  }
  for (int y = 0; y < dst.height(); ++y) {
    int sy = y * src.height() / dst.height();
    for (int x = 0; x < dst.width(); ++x) dst.at(x, y) = src.at(x * src.width() / dst.width(), sy);
  }
}

}  // namespace vantorel::scene
