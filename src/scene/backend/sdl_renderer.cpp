/*
 * Draws the engine's frames into canvas textures through SDL and hands the last finished one back
 * as pixels. A frame runs from begin_frame through the drawing calls to end_frame, which alone
 * makes the drawn canvas the one that readers see. Pictures pass through a cache of converted SDL
 * textures, and texts through a cached layout whose line textures are made at the first draw.
 * Scale and clip belong to the current render target, so code that switches targets during a frame
 * must put both back. Tint and blend mode stay on a cached texture between draws, so each draw
 * sets what it needs.
 */
#include "scene/backend/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "scene/backend/premultiplied.h"
#include "scene/backend/utf8_text.h"

namespace vantorel::scene {
namespace {

constexpr int kMaxFontPx = 1000;

// The share of the spare room that goes before the text. A 60 wide line in a 100 wide box leaves
// 40, so Center puts 20 in front of it. With an oversized line the spare room is negative and a
// centred text sticks out equally on both sides.
float align_factor(HAlign a) { return a == HAlign::Left ? 0.0f : a == HAlign::Center ? 0.5f : 1.0f; }
float align_factor(VAlign a) { return a == VAlign::Top ? 0.0f : a == VAlign::Middle ? 0.5f : 1.0f; }

int font_px(const TextStyle& style) {
  const float px = std::round(style.font_px);
  if (!(px >= 1)) return 1;  // also catches NaN
  // The limit is compared as a float, before the conversion, because converting a huge or infinite
  // float to int is undefined.
  return px > kMaxFontPx ? kMaxFontPx : int(px);
}

// Box widths become whole pixels rounded down, so that text never passes the box.
TextFit text_fit(const TextStyle& style, float width) {
  // A zero, negative or NaN width counts as no box at all, and the line limit is then left out
  // too.
  if (!style.wrap || !(width > 0)) return {};
  // The cap keeps the conversion to int in range. A width of 250.9 becomes 250, and 0.4 floors to
  // 0 and is raised to 1. Whole widths also let boxes that differ by a fraction of a pixel share
  // one cached layout.
  return {std::max(1, int(std::floor(std::min(width, 1e6f)))), std::max(0, style.max_lines)};
}

}  // namespace

// Each step mixes in shifted copies of the running hash, so the same number in a different field
// gives a different result. Equality still compares all four fields, so a collision costs time but
// never returns the wrong text.
std::size_t SdlRenderer::TextKeyHash::operator()(const TextKey& k) const {
  std::size_t h = std::hash<std::string>()(k.text);
  h ^= std::hash<int>()(k.px) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h ^= std::hash<int>()(k.wrap_width) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h ^= std::hash<int>()(k.max_lines) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Renderer* renderer, bool present, std::string& error) {
  if (!renderer) {
    error = std::string("could not create an SDL renderer: ") + SDL_GetError();
    return nullptr;
  }
  // Ownership passes here, before anything else can fail, so every later error return destroys the
  // SDL renderer through the destructor. The constructor is private, which rules out make_unique.
  std::unique_ptr<SdlRenderer> r(new SdlRenderer(renderer, present));
  if (TTF_Init() != 0) {
    error = std::string("could not start SDL_ttf: ") + TTF_GetError();
    return nullptr;
  }
  // Set only after TTF_Init succeeded, so that the destructor calls TTF_Quit just for a start that
  // took place.
  r->ttf_ready_ = true;
  for (auto& canvas : r->canvas_) {
    canvas.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kCanvasWidth,
                                   kCanvasHeight));
    if (!canvas) {
      error = std::string("could not create the 1280x720 canvas: ") + SDL_GetError();
      return nullptr;
    }
    // Copying a canvas to the window replaces what is there, whatever alpha the drawing left in
    // it.
    SDL_SetTextureBlendMode(canvas.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(canvas.get(), SDL_ScaleModeLinear);
  }
  SDL_RendererInfo info{};
  // Turns on the detours for SDL's software renderer in draw_texture. If the query fails the flag
  // stays false and the ordinary SDL calls are used.
  r->software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  return r;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool present) : renderer_(renderer), present_(present) {
  // Keeps the byte total right when the size limit or evict_oldest drops a text. Replacing an
  // entry through put and clear() do not call this: text() only puts keys it has just failed to
  // find, and the destructor zeroes the total by hand.
  texts_.on_evict = [this](CachedText& t) { text_bytes_ -= t.bytes; };
}

SdlRenderer::~SdlRenderer() {
  // SDL_DestroyRenderer frees its textures itself: ours must go first. Fonts before TTF_Quit.
  textures_.clear();
  scratch_.reset();
  texts_.clear();
  text_bytes_ = 0;
  fonts_.clear();
  for (auto& canvas : canvas_) canvas.reset();
  SDL_DestroyRenderer(renderer_);
  if (ttf_ready_) TTF_Quit();
}

void SdlRenderer::begin_frame(Color clear) {
  // Takes the canvas that does not hold the finished frame: 0 at first, then 1, then 0 again.
  // After set_output_size only canvas 0 exists and it is used every time.
  drawing_ = finished_ == 0 && canvas_[1] ? 1 : 0;
  in_frame_ = true;
  SDL_SetRenderTarget(renderer_, canvas_[drawing_].get());
  // Must follow the target switch, which resets the scale. Drawing stays in 1280x720 units
  // whatever the canvas size.
  SDL_RenderSetScale(renderer_, scale_x_, scale_y_);
  // Every frame starts unclipped; a clip set between frames does not carry over into it.
  clip_.reset();
  clip_empty_ = false;
  apply_clip();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The clear colour's own alpha is ignored, so the canvas starts out opaque.
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::end_frame() {
  if (!in_frame_) return;
  in_frame_ = false;
  // Until this point readers still get the previous frame, and any copy in captured_ belongs to
  // that one.
  finished_ = drawing_;
  captured_valid_ = false;
  // Outside frames the window is the target again: SDL maps mouse positions to the canvas with
  // the window's logical size, which is only in effect while no texture is the target.
  SDL_SetRenderTarget(renderer_, nullptr);
  if (present_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The canvas may not cover the whole output, and the clear blackens what it leaves free.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, canvas_[finished_].get(), nullptr, nullptr);
    // Times the present call alone, which includes any wait for the display's refresh but not the
    // drawing.
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_RenderPresent(renderer_);
    present_seconds_ = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
  } else {
    SDL_RenderFlush(renderer_);
  }
}

Image SdlRenderer::read_pixels() {
  capture_frame();
  return captured_;
}

void SdlRenderer::capture_frame() {
  // The copy is made on first use: a render reads straight into the encoder and never needs it.
  if (captured_.width() != out_w_ || captured_.height() != out_h_) {
    // Reached on first use and after set_output_size has emptied the image. Filling it with black
    // is what callers get when they read before any frame is finished.
    captured_ = Image(out_w_, out_h_, Image::argb(255, 0, 0, 0));
    captured_valid_ = false;
  }
  if (finished_ < 0 || captured_valid_) return;
  // Reading needs the finished canvas as target, and this can happen in the middle of another
  // frame, so the old target is remembered and put back.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, canvas_[finished_].get());
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, captured_.data(), captured_.stride_bytes()) !=
      0) {
    SDL_LogError(SDL_LOG_CATEGORY_RENDER, "reading the frame back failed: %s", SDL_GetError());
    // A failed read gives a black picture that still counts as valid, so it is not tried again
    // until the next end_frame.
    captured_.fill(Image::argb(255, 0, 0, 0));
  }
  SDL_SetRenderTarget(renderer_, previous);
  // With a texture as target a frame is in progress, and its remaining draws rely on the scale and
  // clip that the switch dropped.
  if (previous) {
    SDL_RenderSetScale(renderer_, scale_x_, scale_y_);
    apply_clip();
  }
  // The picture is handed out as fully opaque, whatever alpha blending left in the canvas.
  for (int y = 0; y < captured_.height(); ++y)
    for (int x = 0; x < captured_.width(); ++x) captured_.at(x, y) |= 0xFF000000u;
  captured_valid_ = true;
}

void SdlRenderer::read_pixels_into(Image& out) {
  capture_frame();
  const Image& frame = captured_;
  // A caller that passes the same image each time keeps its memory; it is resized only when the
  // frame size differs.
  if (out.width() != frame.width() || out.height() != frame.height()) out.resize(frame.width(), frame.height());
  std::copy(frame.data(), frame.data() + std::size_t(frame.width()) * frame.height(), out.data());
}

bool SdlRenderer::read_colours_into(std::uint32_t* dst, int width, int height, int stride) {
  // There is no scaling here: the caller must ask for exactly the output size, and false also
  // means that no frame is finished yet.
  if (finished_ < 0 || width != out_w_ || height != out_h_) return false;
  if (captured_valid_) {
    // The stride is in bytes, hence the step through a byte pointer. Alpha is 255 on this path but
    // whatever the canvas holds on the direct one, so callers can rely on the colours only.
    for (int y = 0; y < height; ++y)
      std::copy(&captured_.at(0, y), &captured_.at(0, y) + width,
                reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(dst) + std::size_t(y) * stride));
    return true;
  }
  // Straight from the canvas: no copy kept, no alpha pass.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, canvas_[finished_].get());
  const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, dst, stride) == 0;
  if (!ok) SDL_LogError(SDL_LOG_CATEGORY_RENDER, "reading the frame back failed: %s", SDL_GetError());
  SDL_SetRenderTarget(renderer_, previous);
  if (previous) {
    SDL_RenderSetScale(renderer_, scale_x_, scale_y_);
    apply_clip();
  }
  return ok;
}

bool SdlRenderer::set_output_size(int w, int h) {
  if (present_ || w <= 0 || h <= 0 || in_frame_) return false;  // a window shows the canvas as it is
  // Nothing shows the last frame while the next is drawn, so one canvas is enough.
  SdlTextureHandle t(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
  // The new canvas is made before the old ones are touched, so a failure leaves the renderer
  // working at its old size.
  if (!t) return false;
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_NONE);
  canvas_[0] = std::move(t);
  canvas_[1].reset();
  // An output of 1920x1080 gives 1.5 both ways. The axes are independent, so another aspect ratio
  // stretches the picture.
  scale_x_ = float(w) / kCanvasWidth;
  scale_y_ = float(h) / kCanvasHeight;
  out_w_ = w;
  out_h_ = h;
  captured_ = Image();
  captured_valid_ = false;
  // The new canvas holds no frame yet: until the next end_frame read_pixels gives black and
  // read_colours_into returns false.
  finished_ = -1;
  return true;
}

void SdlRenderer::set_clip(const RectI* rect) {
  if (rect) {
    clip_ = *rect;
  } else {
    clip_.reset();
  }
  if (in_frame_) apply_clip();
}

void SdlRenderer::apply_clip() {
  // An empty clip means that nothing is visible. It is kept as a flag while SDL's own clip is
  // taken off, so every drawing method has to test clip_empty_ itself.
  clip_empty_ = clip_ && (clip_->w <= 0 || clip_->h <= 0);
  if (clip_ && !clip_empty_) {
    const SDL_Rect r{clip_->x, clip_->y, clip_->w, clip_->h};
    SDL_RenderSetClipRect(renderer_, &r);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
}

// Drops all variants of the picture at once. Nothing else removes entries before the destructor,
// and an unknown id does no harm.
void SdlRenderer::forget_texture(std::uint64_t texture_id) { textures_.erase(texture_id); }

// Returns the cached SDL texture for one way of drawing the picture and refills it only when the
// picture's revision has changed. The cache owns the result; null means that creation or upload
// failed.
SDL_Texture* SdlRenderer::upload(const Texture& texture, bool premultiplied, bool mirrored) {
  auto [slot, added] = textures_.try_emplace(texture.id());
  if (added) keep_copy_of(texture);
  CachedTexture& entry = slot->second;
  SdlTextureHandle& handle = entry.handles[premultiplied][mirrored];
  std::uint64_t& revision = entry.revisions[premultiplied][mirrored];
  if (handle && revision == texture.revision()) return handle.get();

  const int w = texture.width(), h = texture.height();
  bool taken = false;
  if (!handle && texture.is_render_target())
    // A video picture changes every frame, so a copy kept for the other way of drawing it is
    // stale by the next use: one SDL texture serves every way, a full-size picture less each.
    for (auto& row : entry.handles)
      for (auto& other : row)
        if (other && !taken) {
          // The slot it came from is left null, which forces a fresh upload there even if its
          // stored revision still matches.
          handle = std::move(other);
          taken = true;
        }
  int tw = 0, th = 0;
  if (handle) SDL_QueryTexture(handle.get(), nullptr, nullptr, &tw, &th);
  // An adopted texture of the right size needs only the blend mode of its new use; one of another
  // size is replaced below.
  if (taken && tw == w && th == h) {
    SDL_SetTextureBlendMode(handle.get(), premultiplied ? SDL_BLENDMODE_MUL : SDL_BLENDMODE_BLEND);
  } else if (!handle || tw != w || th != h) {
    // Pictures that change often (video frames) get a streaming texture.
    const int access = texture.is_render_target() ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    handle.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, w, h));
    if (!handle) {
      SDL_LogError(SDL_LOG_CATEGORY_RENDER, "texture %s (%dx%d): %s", texture.name().c_str(), w, h, SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(handle.get(), premultiplied ? SDL_BLENDMODE_MUL : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle.get(), texture.is_render_target() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
  const std::uint32_t* pixels = texture.image().data();
  // Opaque pixels are the same premultiplied or not: only see-through pictures are converted.
  // Multiplied pictures are used as they are, so they need not be looked through.
  if (!premultiplied)
    entry.opaque = std::all_of(pixels, pixels + std::size_t(w) * h, [](std::uint32_t p) { return (p >> 24) == 0xFF; });
  // SDL's blending multiplies by alpha itself. Half-transparent white is 0x80808080 premultiplied,
  // and blending it as it stands would add about 0x40 per channel instead of 0x80.
  const bool convert = !premultiplied && !entry.opaque;
  void* locked = nullptr;
  int pitch = 0;
  // The lock comes last in the condition so that it is taken only when it will be used. If it
  // fails, the buffered path below does the same work.
  if ((convert || mirrored) && texture.is_render_target() && SDL_LockTexture(handle.get(), nullptr, &locked, &pitch) == 0) {
    // A streaming texture takes the converted rows straight: no picture-sized buffer between.
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* from = pixels + std::size_t(y) * w;
      // Source rows are packed, but the locked rows are `pitch` bytes apart, which may be more
      // than w * 4.
      auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked) + std::size_t(y) * pitch);
      if (convert && mirrored) std::transform(std::make_reverse_iterator(from + w), std::make_reverse_iterator(from), to, unpremultiply);
      else if (convert) std::transform(from, from + w, to, unpremultiply);
      else std::reverse_copy(from, from + w, to);
    }
    SDL_UnlockTexture(handle.get());
    revision = texture.revision();
    return handle.get();
  }
  if (convert || mirrored) {
    // The buffer is a member so that its memory is reused from one upload to the next.
    upload_buffer_.resize(std::size_t(w) * h);
    if (convert)
      std::transform(pixels, pixels + upload_buffer_.size(), upload_buffer_.begin(), unpremultiply);
    else
      std::copy(pixels, pixels + upload_buffer_.size(), upload_buffer_.begin());
    if (mirrored)
      for (int y = 0; y < h; ++y) std::reverse(upload_buffer_.begin() + std::ptrdiff_t(y) * w, upload_buffer_.begin() + std::ptrdiff_t(y + 1) * w);
    pixels = upload_buffer_.data();
  }
  if (SDL_UpdateTexture(handle.get(), nullptr, pixels, w * 4) != 0) {
    SDL_LogError(SDL_LOG_CATEGORY_RENDER, "texture %s upload: %s", texture.name().c_str(), SDL_GetError());
    // Dropping the texture makes the next draw start again instead of showing old or partial
    // pixels.
    handle.reset();
    return nullptr;
  }
  revision = texture.revision();
  return handle.get();
}

void SdlRenderer::draw_texture(const Texture& texture, const RectI* src, const DrawQuad& dst, Color tint,
                               BlendMode blend) {
  if (!in_frame_ || clip_empty_ || texture.width() <= 0 || texture.height() <= 0 || texture.image().empty()) return;
  // Written as !(x > 0) so that NaN sizes are turned away too.
  if (!(dst.w > 0) || !(dst.h > 0) || tint.a == 0) return;
  if (src && (src->w <= 0 || src->h <= 0)) return;
  const bool multiply = blend == BlendMode::Multiply;
  // Mirror by a mirrored copy rather than SDL's flip, which is very slow in software.
  const bool own_mirror = software_ && dst.flip_x && dst.angle_deg == 0;
  SDL_Texture* t = upload(texture, multiply, own_mirror);
  if (!t) return;
  if (multiply) {
    // Premultiplied pixels: the tint's alpha scales the colour too.
    auto pm = [&](std::uint8_t c) { return std::uint8_t((c * tint.a + 127) / 255); };
    // With c = 200 and a = 128 this gives (25600 + 127) / 255 = 100. The alpha mod below changes
    // only the alpha of the pixels, so without this a faded picture would keep its full colour.
    SDL_SetTextureColorMod(t, pm(tint.r), pm(tint.g), pm(tint.b));
  } else {
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  }
  SDL_SetTextureAlphaMod(t, tint.a);
  // An opaque picture drawn without see-through tint is a plain copy (much faster in software).
  if (!multiply) {
    const bool plain = tint.a == 255 && textures_[texture.id()].opaque;
    // Set at every draw because an earlier plain draw may have left NONE on the shared texture,
    // and upload sets the mode only when it creates or adopts one.
    SDL_SetTextureBlendMode(t, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  SDL_Rect s{};
  if (src) s = {src->x, src->y, src->w, src->h};
  // The part has to be looked up in the mirrored copy: in a 100 wide picture, x = 10 with width 30
  // becomes 100 - 40 = 60.
  if (src && own_mirror) s.x = texture.width() - (src->x + src->w);
  const SDL_FRect d{dst.cx - dst.w / 2, dst.cy - dst.h / 2, dst.w, dst.h};
  const int flip = (dst.flip_x && !own_mirror ? SDL_FLIP_HORIZONTAL : 0) | (dst.flip_y ? SDL_FLIP_VERTICAL : 0);
  const bool scaled = src ? (float(s.w) != dst.w || float(s.h) != dst.h)
                          : (float(texture.width()) != dst.w || float(texture.height()) != dst.h);
  // clip_ is tested before clipped_to_sliver, because that method and copy_clipped_software read
  // it without checking.
  if (software_ && clip_ && scaled && dst.angle_deg == 0 && flip == 0 && clipped_to_sliver(src ? s : SDL_Rect{0, 0, texture.width(), texture.height()}, d)) {
    // SDL's software blitter drops strongly enlarged pictures when the clip leaves less than a
    // source pixel of them (it rounds the clipped source down to nothing).
    const SDL_Rect whole{0, 0, texture.width(), texture.height()};
    copy_clipped_software(t, src ? s : whole, d);
  } else if (dst.angle_deg == 0 && flip == 0)
    SDL_RenderCopyF(renderer_, t, src ? &s : nullptr, &d);
  else
    SDL_RenderCopyExF(renderer_, t, src ? &s : nullptr, &d, dst.angle_deg, nullptr, SDL_RendererFlip(flip));
}

bool SdlRenderer::clipped_to_sliver(const SDL_Rect& src, const SDL_FRect& d) const {
  // The clip rectangle is in canvas units; so is `d`.
  const float vx0 = std::max(d.x, float(clip_->x)), vy0 = std::max(d.y, float(clip_->y));
  const float vx1 = std::min(d.x + d.w, float(clip_->x + clip_->w));
  const float vy1 = std::min(d.y + d.h, float(clip_->y + clip_->h));
  if (!(vx0 < vx1) || !(vy0 < vy1)) return false;  // nothing visible: SDL draws nothing either
  // Exact comparison works here: max and min return one of their operands unchanged, so an edge
  // the clip does not touch stays identical.
  if (vx0 == d.x && vy0 == d.y && vx1 == d.x + d.w && vy1 == d.y + d.h) return false;  // not clipped
  // Canvas units per source pixel. A 10 pixel wide picture drawn 1000 wide has kx = 100, so a clip
  // that shows 150 units of it leaves 1.5 source pixels, which counts as a sliver.
  const float kx = d.w / float(src.w), ky = d.h / float(src.h);
  // Fewer than two whole source pixels across the visible part: SDL may round them away.
  return (vx1 - vx0) / kx < 2.0f || (vy1 - vy0) / ky < 2.0f;
}

void SdlRenderer::copy_clipped_software(SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& d) {
  const float vx0 = std::max(d.x, float(clip_->x)), vy0 = std::max(d.y, float(clip_->y));
  const float vx1 = std::min(d.x + d.w, float(clip_->x + clip_->w));
  const float vy1 = std::min(d.y + d.h, float(clip_->y + clip_->h));
  if (!(vx0 < vx1) || !(vy0 < vy1)) return;
  // The whole texels under the visible part, and where they land in whole pixels.
  const float kx = d.w / float(src.w), ky = d.h / float(src.h);
  // Rounds outwards so that partly visible texels are included. For 10 texels drawn from 0 to 1000
  // with a clip from 250 to 400, texels 2 and 3 are taken and land at 200 to 400; the clip then
  // cuts the left part off.
  const int tx0 = std::clamp(src.x + int(std::floor((vx0 - d.x) / kx)), src.x, src.x + src.w);
  const int tx1 = std::clamp(src.x + int(std::ceil((vx1 - d.x) / kx)), src.x, src.x + src.w);
  const int ty0 = std::clamp(src.y + int(std::floor((vy0 - d.y) / ky)), src.y, src.y + src.h);
  const int ty1 = std::clamp(src.y + int(std::ceil((vy1 - d.y) / ky)), src.y, src.y + src.h);
  const int px0 = int(std::lround(d.x + float(tx0 - src.x) * kx)), px1 = int(std::lround(d.x + float(tx1 - src.x) * kx));
  const int py0 = int(std::lround(d.y + float(ty0 - src.y) * ky)), py1 = int(std::lround(d.y + float(ty1 - src.y) * ky));
  const int pw = px1 - px0, ph = py1 - py0;
  if (pw <= 0 || ph <= 0 || tx1 <= tx0 || ty1 <= ty0) return;
  const SDL_Rect texels{tx0, ty0, tx1 - tx0, ty1 - ty0};
  const SDL_Rect out{px0, py0, pw, ph};
  constexpr int kMaxScratch = 4096;
  int sw = 0, sh = 0;
  if (scratch_) SDL_QueryTexture(scratch_.get(), nullptr, nullptr, &sw, &sh);
  // The scratch texture only grows, keeping the larger of old and new in each direction, so that
  // changing sizes do not recreate it each time.
  if (pw > sw || ph > sh) {
    if (pw > kMaxScratch || ph > kMaxScratch) {
      // Too large for the scratch texture: the chosen texels are drawn directly, still under the
      // clip.
      SDL_RenderCopy(renderer_, t, &texels, &out);
      return;
    }
    scratch_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(pw, sw),
                                     std::max(ph, sh)));
    if (!scratch_) {
      SDL_RenderCopy(renderer_, t, &texels, &out);
      return;
    }
  }
  // The tint and blending that draw_texture put on `t` move to the scratch copy, so that they take
  // effect once and not in both copies.
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureBlendMode(t, &blend);
  SDL_GetTextureColorMod(t, &r, &g, &b);
  SDL_GetTextureAlphaMod(t, &a);
  // Enlarge unclipped into the scratch texture, then copy 1:1 with the clip and the real blending.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, scratch_.get());
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Without blending the texels overwrite whatever an earlier use left in the scratch texture,
  // alpha included.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  const SDL_Rect scratch_rect{0, 0, pw, ph};
  SDL_RenderCopy(renderer_, t, &texels, &scratch_rect);
  // Only the blend mode is put back. The colour and alpha mods stay at 255, which is fine because
  // draw_texture sets both before every use.
  SDL_SetTextureBlendMode(t, blend);
  SDL_SetRenderTarget(renderer_, previous);
  // Changing the target resets the scale.
  SDL_RenderSetScale(renderer_, scale_x_, scale_y_);
  apply_clip();
  SDL_SetTextureBlendMode(scratch_.get(), blend);
  SDL_SetTextureColorMod(scratch_.get(), r, g, b);
  SDL_SetTextureAlphaMod(scratch_.get(), a);
  SDL_RenderCopy(renderer_, scratch_.get(), &scratch_rect, &out);
}

void SdlRenderer::fill_rect(const DrawQuad& dst, Color color) {
  if (!in_frame_ || clip_empty_ || color.a == 0 || !(dst.w > 0) || !(dst.h > 0)) return;
  // An opaque fill needs no blending (much faster in software).
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  if (dst.angle_deg == 0) {
    const SDL_FRect r{dst.cx - dst.w / 2, dst.cy - dst.h / 2, dst.w, dst.h};
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  const float rad = dst.angle_deg * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(rad), s = std::sin(rad);
  const float hw = dst.w / 2, hh = dst.h / 2;
  const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    // y grows downwards, so this rotation turns clockwise on screen.
    const float x = corners[i][0], y = corners[i][1];
    // For a 40x20 box turned by 90 degrees the top right corner (20, -10) goes to (10, 20), the
    // bottom right.
    v[i].position = {dst.cx + x * c - y * s, dst.cy + x * s + y * c};
    v[i].color = {color.r, color.g, color.b, color.a};
    v[i].tex_coord = {0, 0};
  }
  // Two triangles that share the diagonal from corner 0 to corner 2. They do not overlap, so a
  // see-through colour is not blended twice.
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, v, 4, kIndices, 6);
}

TTF_Font* SdlRenderer::font(int px) {
  // Looked up before font_missing_ is tested, so sizes already open keep working after another one
  // has failed.
  if (TtfFontHandle* f = fonts_.find(px)) return f->get();
  if (font_missing_) return nullptr;
  if (!font_file_) {
    FontFile file;
    std::string error;
    if (!find_cjk_font(file, error)) {
      SDL_LogError(SDL_LOG_CATEGORY_RENDER, "%s", error.c_str());
      // Failure is remembered for good, so it is logged once and not at every text drawn.
      font_missing_ = true;
      return nullptr;
    }
    font_file_ = file;
  }
  TtfFontHandle f(TTF_OpenFontIndex(font_file_->path.c_str(), px, font_file_->face_index));
  if (!f) {
    SDL_LogError(SDL_LOG_CATEGORY_RENDER, "font %s: %s", font_file_->path.c_str(), TTF_GetError());
    font_missing_ = true;
    return nullptr;
  }
  // The cache owns the font and may close it when further sizes push it out, so the pointer should
  // be used at once and not stored.
  return fonts_.put(px, std::move(f)).get();
}

SdlRenderer::CachedText* SdlRenderer::text(const std::string& utf8, int px, const TextFit& fit) {
  TextKey key{utf8, px, fit.wrap_width, fit.max_lines};
  if (CachedText* t = texts_.find(key)) return t;
  // Tested before the layout is made, so that a missing font does not leave an entry in the cache.
  if (!font(px)) return nullptr;
  CachedText entry;
  // The layout may try smaller sizes through this callback. The key keeps the size asked for,
  // while layout.px is the one to draw with.
  entry.layout = TextLayout::make([this](int size) { return font(size); }, px, clean_utf8(utf8), fit);
  return &texts_.put(key, std::move(entry));
}

std::u32string SdlRenderer::missing_glyphs(const std::string& utf8) {
  std::u32string missing;
  TTF_Font* f = font(24);  // which glyphs a font has does not depend on the size
  for (char32_t c : code_points(clean_utf8(utf8))) {
    if (c == U'\n' || missing.find(c) != std::u32string::npos) continue;
    // Without a usable font every character counts as missing.
    if (!f || TTF_GlyphIsProvided32(f, Uint32(c)) == 0) missing += c;
  }
  return missing;
}

Vec2 SdlRenderer::measure_text(const std::string& utf8, const TextStyle& style, float max_width) {
  if (utf8.empty()) return {};
  // Uses the same key as draw_text, so measuring a text and then drawing it in a box of the same
  // width lays it out once. No textures are made here.
  CachedText* t = text(utf8, font_px(style), text_fit(style, max_width));
  if (!t) return {};
  return {float(t->layout.width), float(t->layout.height)};
}

void SdlRenderer::draw_text(const std::string& utf8, const TextStyle& style, const DrawQuad& dst) {
  if (!in_frame_ || clip_empty_ || utf8.empty() || style.color.a == 0) return;
  const int px = font_px(style);
  CachedText* t = text(utf8, px, text_fit(style, dst.w));
  if (!t || t->layout.lines.empty()) return;
  // The line textures are made at the first draw and are white, so one set serves every colour.
  if (t->lines.empty()) {
    TTF_Font* f = font(t->layout.px);
    if (!f) return;
    for (const TextLayout::Line& line : t->layout.lines) {
      SdlTextureHandle tex;
      if (!line.text.empty()) {
        SdlSurfaceHandle surface(TTF_RenderUTF8_Blended(f, line.text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (surface) tex.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        if (tex) SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
      }
      if (tex) {
        int w = 0, h = 0;
        SDL_QueryTexture(tex.get(), nullptr, nullptr, &w, &h);
        // Four bytes per pixel: a line of 600x40 counts as 96,000 bytes.
        t->bytes += std::size_t(w) * std::size_t(h) * 4;
      }
      // An empty or failed line is stored as null, which keeps the indices in step with
      // layout.lines.
      t->lines.push_back(std::move(tex));
    }
    // Added once, after all lines are counted, so that the eviction callback later takes off
    // exactly the same amount.
    text_bytes_ += t->bytes;
    // The newest text is at the front, so dropping from the back never drops `t`.
    while (text_bytes_ > kTextCacheBytes && texts_.size() > 1) texts_.evict_oldest();
  }
  const float left = dst.cx - dst.w / 2, top = dst.cy - dst.h / 2;
  const float y0 = top + (dst.h - float(t->layout.height)) * align_factor(style.valign);
  const float fx = align_factor(style.halign);
  for (std::size_t i = 0; i < t->lines.size(); ++i) {
    SDL_Texture* tex = t->lines[i].get();
    // A line without a texture is skipped but keeps its height, because y is worked out from the
    // index.
    if (!tex) continue;
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    // Whole pixels keep glyph edges sharp.
    const float x = left + (dst.w - float(t->layout.lines[i].width)) * fx;
    const float y = y0 + float(i) * float(t->layout.line_skip);
    // Takes the texture's own size, so the glyphs are not stretched to the width the layout
    // measured.
    const SDL_Rect r{int(std::lround(x)), int(std::lround(y)), w, h};
    SDL_SetTextureColorMod(tex, style.color.r, style.color.g, style.color.b);
    SDL_SetTextureAlphaMod(tex, style.color.a);
    SDL_RenderCopy(renderer_, tex, nullptr, &r);
  }
}

}  // namespace vantorel::scene
