/*
 * Turns catalogue rows into clips whose pictures and sound are computed on demand. The library is
 * filled once from the table and then only answers lookups by file name. A clip makes its plan
 * when it is first opened or asked for its sound. Each stream it opens shares that plan but draws
 * with its own cairo state, and needs a successful prepare before read_frame will draw.
 */
#include "media/builtin_clips.h"

#include <cairo.h>

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "media/synth/synth_clips.h"
#include "media/synth/synth_draw.h"
#include "media/synth/synth_plan.h"
#include "media/synth/synth_sound.h"

namespace vantorel::media {
namespace {

constexpr int kMinSide = 16, kMaxSide = 4096;

class SynthStream final : public scene::ClipStream {
 public:
  SynthStream(std::shared_ptr<const synth::Plan> plan, std::string name) : plan_(std::move(plan)), name_(std::move(name)) {}
  ~SynthStream() override { release(); }

  bool prepare(int width, int height, std::string& error) override {
    // Both limits are inclusive: 16 and 4096 pass, 15 and 4097 fail. A refused size leaves the
    // earlier one, and its surface, in use.
    if (width < kMinSide || height < kMinSide || width > kMaxSide || height > kMaxSide) {
      error = name_ + ": picture size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 16..4096";
      return false;
    }
    // read_frame compares only buffer and stride, not size, so a surface kept from the previous
    // size would be drawn on again.
    release();
    width_ = width;
    height_ = height;
    text_ = synth::TextLayout{};
    return true;
  }

  double frame_rate() const override { return 30.0; }
  int frame_count() const override { return plan_->frames; }

  bool read_frame(int index, std::uint32_t* pixels, int stride, std::string& error) override {
    if (width_ == 0) {
      error = name_ + ": read_frame before prepare";
      return false;
    }
    if (index < 0 || index >= plan_->frames) {
      error = name_ + ": frame " + std::to_string(index) + " is outside 0.." + std::to_string(plan_->frames - 1);
      return false;
    }
    // The stride counts bytes and a pixel takes four: width 640 needs at least 2560.
    if (!pixels || stride < width_ * 4) {
      error = name_ + ": pixel buffer too small for width " + std::to_string(width_);
      return false;
    }
    // Draw straight into the caller's pixels when cairo can use them; otherwise into our own surface.
    const bool direct = stride % 4 == 0;
    // Cairo wants strides that are multiples of 4. Width 100 with stride 402 passes the check
    // above but gets a private surface; target is then null, which matches bound_ on the next call
    // and lets that surface be reused.
    unsigned char* target = direct ? reinterpret_cast<unsigned char*>(pixels) : nullptr;
    if (!cr_ || target != bound_ || stride != bound_stride_) {
      release_surface();
      if (direct) {
        surface_ = cairo_image_surface_create_for_data(target, CAIRO_FORMAT_ARGB32, width_, height_, stride);
      } else {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
      }
      if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        error = name_ + ": cannot make a drawing surface: " + cairo_status_to_string(cairo_surface_status(surface_));
        release_surface();
        return false;
      }
      cr_ = cairo_create(surface_);
      bound_ = target;
      bound_stride_ = stride;
    }
    synth::draw_frame(cr_, width_, height_, *plan_, index, text_);
    cairo_surface_flush(surface_);
    // A cairo context stays in its error state for good, so it is dropped and the next call builds
    // a new one.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
      error = name_ + ": drawing failed: " + cairo_status_to_string(cairo_status(cr_));
      release_surface();
      return false;
    }
    if (!direct) {
      const unsigned char* src = cairo_image_surface_get_data(surface_);
      const int src_stride = cairo_image_surface_get_stride(surface_);
      auto* dst = reinterpret_cast<unsigned char*>(pixels);
      // Copied row by row, since the two strides differ; bytes past width * 4 in the caller's rows
      // stay untouched.
      for (int y = 0; y < height_; ++y) std::memcpy(dst + std::size_t(y) * stride, src + std::size_t(y) * src_stride, std::size_t(width_) * 4);
    }
    return true;
  }

 private:
  // Also handles a surface that failed before a context existed. Clearing cr_ makes the next
  // read_frame rebuild both.
  void release_surface() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
    bound_ = nullptr;
    bound_stride_ = 0;
  }
  void release() {
    release_surface();
    width_ = height_ = 0;
  }

  std::shared_ptr<const synth::Plan> plan_;
  std::string name_;
  int width_ = 0, height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  // The caller's memory that surface_ draws into, not owned here; null when the surface has its
  // own.
  unsigned char* bound_ = nullptr;
  int bound_stride_ = 0;
  synth::TextLayout text_;
};

class SynthMedia final : public scene::ClipMedia {
 public:
  SynthMedia(const catalogue::CatalogueRow& row, bool japanese)
      : name_(row.video_filename.value_or("")), row_(row), japanese_(japanese) {}
  const std::string& name() const override { return name_; }
  std::string origin() const override { return "built-in"; }
  std::unique_ptr<scene::ClipStream> open() const override { return std::make_unique<SynthStream>(plan(), name_); }

  // Synthesized from the same plan on first use, then kept; a clip without events is silent.
  scene::AudioClipPtr sound() const override {
    // plan() runs inside this call_once, so it needs a flag of its own: entering the same flag
    // again would deadlock. With no events sound_ stays null, and the flag keeps later calls from
    // planning again.
    std::call_once(sound_once_, [this] {
      const auto& p = *plan();
      auto events = synth::plan_sounds(p, row_.action);
      if (!events.empty()) sound_ = std::make_shared<const scene::AudioClip>(name_, synth::render_sounds(events, p.frames));
    });
    return sound_;
  }

 private:
  // The plan is made on first use and shared by every stream and the sound of this clip.
  const std::shared_ptr<const synth::Plan>& plan() const {
    // Concurrent first callers wait for one plan. If making it throws, the flag stays unset and
    // the next call tries again.
    std::call_once(once_, [this] { plan_ = std::make_shared<const synth::Plan>(synth::plan_for_row(row_, japanese_)); });
    return plan_;
  }

  std::string name_;
  catalogue::CatalogueRow row_;
  bool japanese_;
  mutable std::once_flag once_;
  mutable std::shared_ptr<const synth::Plan> plan_;
  mutable std::once_flag sound_once_;
  mutable scene::AudioClipPtr sound_;
};

class SynthLibrary final : public scene::ClipLibrary {
 public:
  SynthLibrary(const catalogue::CatalogueTable& table, bool japanese) {
    for (const auto& row : table.rows) {
      if (!row.video_filename) continue;
      auto media = make_synth_clip(row, japanese);
      // Rows 13 and 15 share a file name; the listed row (15) wins, so later rows replace earlier ones
      // unless the earlier one is listed and the later one is not.
      auto it = by_name_.find(*row.video_filename);
      const bool listed = row.listing != catalogue::Listing::Off;
      // An Off row only takes a name that is still free; a listed row takes it from whichever row
      // held it.
      if (it == by_name_.end() || listed) by_name_[*row.video_filename] = media;
    }
  }
  scene::ClipMediaPtr find(const std::string& file_name) const override {
    auto it = by_name_.find(file_name);
    return it == by_name_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<std::string, scene::ClipMediaPtr> by_name_;
};

}  // namespace

scene::ClipMediaPtr make_synth_clip(const catalogue::CatalogueRow& row, bool japanese) {
  return std::make_shared<SynthMedia>(row, japanese);
}

std::shared_ptr<scene::ClipLibrary> make_builtin_clip_library(const catalogue::CatalogueTable& table, bool japanese) {
  return std::make_shared<SynthLibrary>(table, japanese);
}

}  // namespace vantorel::media
