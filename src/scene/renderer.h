#pragma once
// The one drawing interface the engine draws through. Backends: an SDL2 window and a headless
// offscreen surface; both draw the same pictures.
//
// Coordinates are screen pixels of the 1280x720 logical canvas: (0, 0) top-left, y down. The
// window backend letterboxes that canvas into the real window (and HiDPI pixels); the headless
// backend draws it 1:1. Main thread only.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "scene/color.h"
#include "scene/geometry.h"
#include "scene/image.h"
#include "scene/texture.h"

namespace vantorel::scene {

constexpr int kCanvasWidth = 1280;
constexpr int kCanvasHeight = 720;

enum class BlendMode {
  Alpha,     // ordinary see-through blending
  Multiply,  // result = source * destination: the white of a picture lets what is behind show
};

// A destination rectangle: centre, size (always positive), rotation and mirroring.
struct DrawQuad {
  float cx = 0, cy = 0;
  float w = 0, h = 0;
  float angle_deg = 0;  // clockwise on screen
  bool flip_x = false, flip_y = false;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  float font_px = 24;  // glyph size in canvas pixels
  Color color = Color::black();
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool wrap = true;  // break lines between words at the box width (and always at '\n')
  // With wrap, at most this many lines (0: any): a longer text is set smaller, then cut with an
  // ellipsis. A word wider than the box is always set smaller or cut, never broken.
  int max_lines = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual void begin_frame(Color clear) = 0;
  // Draws texture pixels `src` (whole texture when null) into `dst`, multiplied by `tint`
  // (alpha included). Re-uploads the texture when its revision changed since the last draw.
  virtual void draw_texture(const Texture& texture, const RectI* src, const DrawQuad& dst, Color tint,
                            BlendMode blend) = 0;
  virtual void fill_rect(const DrawQuad& dst, Color color) = 0;
  // UTF-8 text laid out inside the box of `dst` (rotation ignored). Japanese glyphs must draw.
  virtual void draw_text(const std::string& utf8, const TextStyle& style, const DrawQuad& dst) = 0;
  // Width and height in canvas pixels of `utf8` laid out with `style` in a box `max_width` wide
  // (no wrapping when max_width <= 0).
  virtual Vec2 measure_text(const std::string& utf8, const TextStyle& style, float max_width) = 0;
  // Limits drawing to a rectangle of canvas pixels; null removes the limit.
  virtual void set_clip(const RectI* rect) = 0;
  // Shows the frame (window) or keeps it (headless) for read_pixels.
  virtual void end_frame() = 0;
  // The last finished frame, kCanvasWidth x kCanvasHeight, opaque.
  virtual Image read_pixels() = 0;
  // The same into `out`, reusing its memory (video capture reads every frame).
  virtual void read_pixels_into(Image& out) { out = read_pixels(); }
  // The last finished frame's colours straight into `width` x `height` pixels at `dst` (the
  // output size), `stride` bytes a row. The alpha byte is left as drawn: a video encoder does
  // not look at it. False when there is no frame of that size.
  virtual bool read_colours_into(std::uint32_t* dst, int width, int height, int stride) {
    Image frame = read_pixels();
    if (frame.width() != width || frame.height() != height) return false;
    for (int y = 0; y < height; ++y)
      std::copy(frame.data() + std::size_t(y) * width, frame.data() + std::size_t(y + 1) * width,
                reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(dst) + std::size_t(y) * stride));
    return true;
  }
  // Draws the 1280x720 canvas into a picture of w x h pixels (headless video export at a small
  // size draws only the pixels it keeps). read_pixels then returns w x h.
  virtual bool set_output_size(int w, int h) {
    (void)w;
    (void)h;
    return false;
  }
  // Drops the backend's copy of a texture that is gone (frees GPU memory).
  virtual void forget_texture(std::uint64_t texture_id) = 0;
  // Drops the copies of this renderer's textures that have gone since the last call.
  void forget_retired_textures() {
    for (auto id : retired_->take()) forget_texture(id);
  }
  // Face-culling inversion: state that the mirror camera toggles around its own render.
  void set_invert_culling(bool on) { invert_culling_ = on; }
  bool invert_culling() const { return invert_culling_; }

 protected:
  // A backend calls this when it makes a copy of `texture`, to hear when the texture goes.
  void keep_copy_of(const Texture& texture) { texture.retire_into(retired_); }

 private:
  bool invert_culling_ = false;
  // Its own queue: textures drawn by another engine's renderer never show up here.
  std::shared_ptr<RetiredTextures> retired_ = std::make_shared<RetiredTextures>();
};

}  // namespace vantorel::scene
