#pragma once
// The Renderer on an SDL_Renderer, shared by the window and the headless backend. Each frame is
// drawn into one of two canvas textures of 1280x720, so that read_pixels can always return the
// last finished frame, even while the next one is being drawn, without reading every frame back.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "scene/backend/backend.h"
#include "scene/backend/lru_cache.h"
#include "scene/backend/sdl_handles.h"
#include "scene/backend/text_layout.h"

namespace vantorel::scene {

class SdlRenderer final : public Renderer {
 public:
  // Takes `renderer` over (destroyed with this object, also on failure). With `present`,
  // end_frame copies the canvas to the renderer's own output and presents it.
  static std::unique_ptr<SdlRenderer> create(SDL_Renderer* renderer, bool present, std::string& error);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Drawing calls outside begin_frame / end_frame are ignored.
  void begin_frame(Color clear) override;
  void draw_texture(const Texture& texture, const RectI* src, const DrawQuad& dst, Color tint,
                    BlendMode blend) override;
  void fill_rect(const DrawQuad& dst, Color color) override;
  void draw_text(const std::string& utf8, const TextStyle& style, const DrawQuad& dst) override;
  // Empty text measures 0 x 0.
  Vec2 measure_text(const std::string& utf8, const TextStyle& style, float max_width) override;
  void set_clip(const RectI* rect) override;
  void end_frame() override;
  Image read_pixels() override;
  void read_pixels_into(Image& out) override;
  bool read_colours_into(std::uint32_t* dst, int width, int height, int stride) override;
  bool set_output_size(int w, int h) override;
  void forget_texture(std::uint64_t texture_id) override;

  SDL_Renderer* sdl() const { return renderer_; }
  // Seconds the last present took (0 before the first, or when it does not present).
  double last_present_seconds() const { return present_seconds_; }
  // The code points of `utf8` that the text font has no glyph for (they would draw as a
  // missing-glyph box), each once, in order of appearance; line breaks are not looked at.
  std::u32string missing_glyphs(const std::string& utf8);
  // Pixel memory held by drawn texts; kept within kTextCacheBytes (a text that keeps changing,
  // such as a growing log, would otherwise pile up hundreds of large pictures).
  static constexpr std::size_t kTextCacheBytes = std::size_t(64) << 20;
  std::size_t text_cache_bytes() const { return text_bytes_; }
  // Textures it holds copies of.
  std::size_t cached_textures() const { return textures_.size(); }

 private:
  struct CachedTexture {
    // Alpha blending wants straight alpha; SDL's multiply is only right on premultiplied pixels.
    // Index: [premultiplied][mirrored]. Mirrored copies exist because SDL's software renderer
    // flips through its slow rotation path.
    SdlTextureHandle handles[2][2];
    std::uint64_t revisions[2][2] = {{0, 0}, {0, 0}};
    bool opaque = false;  // every pixel has full alpha: no blending needed
  };
  struct TextKey {
    std::string text;
    int px = 0, wrap_width = 0, max_lines = 0;
    bool operator==(const TextKey&) const = default;
  };
  struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const;
  };
  struct CachedText {
    TextLayout layout;
    std::vector<SdlTextureHandle> lines;  // white glyphs, tinted when drawn; empty until drawn
    std::size_t bytes = 0;                // pixel memory of `lines`
  };

  SdlRenderer(SDL_Renderer* renderer, bool present);
  SDL_Texture* upload(const Texture& texture, bool premultiplied, bool mirrored = false);
  TTF_Font* font(int px);
  CachedText* text(const std::string& utf8, int px, const TextFit& fit);
  void apply_clip();
  // Reads the last finished frame into captured_ once.
  void capture_frame();
  bool clipped_to_sliver(const SDL_Rect& src, const SDL_FRect& d) const;
  void copy_clipped_software(SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst);

  SDL_Renderer* renderer_;
  bool present_;
  double present_seconds_ = 0;
  bool software_ = false;
  bool ttf_ready_ = false;
  SdlTextureHandle canvas_[2];
  int drawing_ = 0;   // canvas of the frame in progress
  int finished_ = -1; // canvas of the last finished frame, -1 before the first
  bool in_frame_ = false;
  std::optional<RectI> clip_;
  bool clip_empty_ = false;
  float scale_x_ = 1, scale_y_ = 1;  // canvas units to output pixels
  int out_w_ = kCanvasWidth, out_h_ = kCanvasHeight;  // size of the canvas in pixels
  Image captured_;    // read_pixels result for `finished_`, valid while captured_valid_
  bool captured_valid_ = false;

  std::unordered_map<std::uint64_t, CachedTexture> textures_;
  std::vector<std::uint32_t> upload_buffer_;
  SdlTextureHandle scratch_;  // for clipped enlargements on the software renderer

  std::optional<FontFile> font_file_;
  bool font_missing_ = false;
  // Room for the sizes that texts shrink through as well as those they are asked in.
  LruCache<int, TtfFontHandle> fonts_{16};
  LruCache<TextKey, CachedText, TextKeyHash> texts_{512};
  std::size_t text_bytes_ = 0;
};

}  // namespace vantorel::scene
