#pragma once
// A texture is a picture that views can show. Render targets are textures whose pixels a video
// player rewrites; the renderer uploads a texture again only when its revision has changed.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "scene/image.h"

namespace vantorel::scene {

// Ids of textures that are gone, collected for one renderer so that it can drop its copies of
// them. Textures may go on any thread.
class RetiredTextures {
 public:
  void add(std::uint64_t id);
  std::vector<std::uint64_t> take();

 private:
  std::mutex mutex_;
  std::vector<std::uint64_t> ids_;
};

class Texture {
 public:
  Texture(std::string name, Image image) : name_(std::move(name)), image_(std::move(image)), id_(next_id()) {}
  virtual ~Texture();
  // A renderer that keeps a copy of this texture asks to hear when it goes. Queues that are
  // gone by then (their renderer went first) are skipped.
  void retire_into(const std::shared_ptr<RetiredTextures>& queue) const;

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
  // Stable per texture for the whole process; backends key their caches by it. Unique across
  // engines, so a texture never meets another's id in any renderer.
  std::uint64_t id() const { return id_; }
  virtual bool is_render_target() const { return false; }

 protected:
  // Tells the renderers that their copies are stale for good, as if the texture had gone.
  void retire_copies();

 private:
  static std::uint64_t next_id() {
    static std::atomic<std::uint64_t> n{1};
    return n++;
  }
  std::string name_;
  Image image_;
  std::uint64_t revision_ = 1;
  std::uint64_t id_;
  // Renderers may share a texture and draw it from their own threads.
  mutable std::mutex retire_mutex_;
  mutable std::vector<std::weak_ptr<RetiredTextures>> retire_to_;
};

using TexturePtr = std::shared_ptr<Texture>;

// RGBA8, no depth buffer, no mip maps, nearest-neighbour filtering.
class RenderTarget : public Texture {
 public:
  RenderTarget(int width, int height) : Texture("RenderTarget", Image(width, height)), w_(width), h_(height) {}
  bool is_render_target() const override { return true; }
  int target_width() const { return w_; }
  int target_height() const { return h_; }
  // Drops the pixel memory, and the renderers' copies of it; writing again allocates it anew at
  // the same size.
  void release() {
    edit().resize(0, 0);
    retire_copies();
  }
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
