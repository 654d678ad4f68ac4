#pragma once
// A texture is a picture that views can show. Render targets are textures whose pixels a video
// player rewrites; the renderer uploads a texture again only when its revision has changed.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/image.h"

namespace vantorel::scene {

class Texture {
 public:
  Texture(std::string name, Image image) : name_(std::move(name)), image_(std::move(image)), id_(next_id()) {}
  virtual ~Texture() { retire(id_); }
  // Ids of textures that are gone, so the renderer can drop its copies. Any thread.
  static std::vector<std::uint64_t> take_retired_ids();

  const std::string& name() const { return name_; }
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  const Image& image() const { return image_; }
  // Write access; bumps the revision so the renderer uploads the new pixels.
  Image& edit() {
    ++revision_;
    return image_;
  }
  std::uint64_t revision() const { return revision_; }
  // Stable per texture for the whole process; backends key their caches by it.
  std::uint64_t id() const { return id_; }
  virtual bool is_render_target() const { return false; }

 private:
  static void retire(std::uint64_t id);
  static std::uint64_t next_id() {
    static std::atomic<std::uint64_t> n{1};
    return n++;
  }
  std::string name_;
  Image image_;
  std::uint64_t revision_ = 1;
  std::uint64_t id_;
};

using TexturePtr = std::shared_ptr<Texture>;

// RGBA8, no depth buffer, no mip maps, nearest-neighbour filtering.
class RenderTarget : public Texture {
 public:
  RenderTarget(int width, int height) : Texture("RenderTarget", Image(width, height)), w_(width), h_(height) {}
  bool is_render_target() const override { return true; }
  int target_width() const { return w_; }
  int target_height() const { return h_; }
  // Drops the pixel memory; writing again allocates it anew at the same size.
  void release() { edit().resize(0, 0); }
  bool created() const { return !image().empty(); }
  // Pixels to draw into, allocated when released before.
  Image& pixels() {
    Image& img = edit();
    if (img.empty()) img.resize(w_, h_);
    return img;
  }
  // Copies a picture in, scaled to the target size with nearest sampling.
  void copy_from(const Image& src);

 private:
  int w_, h_;
};

using RenderTargetPtr = std::shared_ptr<RenderTarget>;

}  // namespace vantorel::scene
