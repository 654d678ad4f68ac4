#pragma once
// A picture in memory: 32-bit pixels, premultiplied ARGB in native byte order (the same bytes as
// cairo's ARGB32, SDL's ARGB8888 and FFmpeg's BGRA on little-endian machines).
#include <cstdint>
#include <vector>

namespace vantorel::scene {

class Image {
 public:
  Image() = default;
  Image(int width, int height, std::uint32_t fill = 0) : w_(width), h_(height), px_(std::size_t(width) * height, fill) {}

  int width() const { return w_; }
  int height() const { return h_; }
  bool empty() const { return px_.empty(); }
  int stride_bytes() const { return w_ * 4; }
  std::uint32_t* data() { return px_.data(); }
  const std::uint32_t* data() const { return px_.data(); }
  std::uint32_t& at(int x, int y) { return px_[std::size_t(y) * w_ + x]; }
  std::uint32_t at(int x, int y) const { return px_[std::size_t(y) * w_ + x]; }
  void fill(std::uint32_t argb) { px_.assign(px_.size(), argb); }
  void resize(int width, int height, std::uint32_t fill = 0) {
    w_ = width;
    h_ = height;
    const std::size_t n = std::size_t(width) * height;
    // An emptied picture gives its memory back.
    if (n == 0) std::vector<std::uint32_t>().swap(px_);
    else px_.assign(n, fill);
  }

  static constexpr std::uint32_t argb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
  }

 private:
  int w_ = 0, h_ = 0;
  std::vector<std::uint32_t> px_;
};

}  // namespace vantorel::scene
