/*
 * Turns finished engine steps into video pictures and passes them, with the sound mixed since the
 * last one, to the sink. start() opens the sink, then hooks a sound tap, a step handler and a
 * change source into the engine; stop() takes them out again and finishes the sink. In between,
 * capture() does the work and counts pictures. The tap fills audio_ under audio_mu_, and capture()
 * swaps it out under the lock, so encoding never holds the tap up.
 */
#include "scene/frame_capture.h"

#include "scene/audio_mixer.h"
#include "scene/engine.h"
#include "scene/renderer.h"

namespace vantorel::scene {

void scale_image(const Image& src, Image& dst) {
  int sw = src.width(), sh = src.height(), dw = dst.width(), dh = dst.height();
  if (sw == dw && sh == dh) {
    std::copy(src.data(), src.data() + std::size_t(sw) * sh, dst.data());
    return;
  }
  // One larger side is enough to choose nearest-pixel sampling for both axes.
  if (dw > sw || dh > sh) {
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x) dst.at(x, y) = src.at(x * sw / dw, y * sh / dh);
    return;
  }
  // Average the source pixels that fall into each destination pixel.
  for (int y = 0; y < dh; ++y) {
    // The ranges tile the source without gaps: 5 rows into 2 give rows 0-1 and 2-4. The max keeps
    // at least one row, so n is never zero.
    int y0 = y * sh / dh, y1 = std::max(y0 + 1, (y + 1) * sh / dh);
    for (int x = 0; x < dw; ++x) {
      int x0 = x * sw / dw, x1 = std::max(x0 + 1, (x + 1) * sw / dw);
      unsigned a = 0, r = 0, g = 0, b = 0, n = 0;
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
          std::uint32_t p = src.at(xx, yy);
          a += p >> 24;
          r += (p >> 16) & 0xFF;
          g += (p >> 8) & 0xFF;
          b += p & 0xFF;
          ++n;
        }
      dst.at(x, y) = Image::argb(std::uint8_t(a / n), std::uint8_t(r / n), std::uint8_t(g / n), std::uint8_t(b / n));
    }
  }
}

FrameCapture::FrameCapture(Engine& engine, std::unique_ptr<VideoSink> sink) : engine_(engine), sink_(std::move(sink)) {}

FrameCapture::~FrameCapture() {
  std::string ignored;
  // The tap and the step handler hold `this`, so they must be gone before the members are.
  if (running_) stop(ignored);
}

bool FrameCapture::start(const std::string& path, int width, int height, bool with_audio, std::string& error) {
  if (running_) {
    error = "already recording to " + path_;
    return false;
  }
  if (!sink_) {
    error = "no video encoder is set up";
    return false;
  }
  // Rounds down to even sizes: 641 becomes 640, and 1 becomes 0, which is rejected below.
  width &= ~1;
  height &= ~1;
  if (width <= 0 || height <= 0) {
    error = "the video size must be at least 2x2";
    return false;
  }
  if (!sink_->open(path, width, height, 30, with_audio, error)) return false;
  path_ = path;
  width_ = width;
  height_ = height;
  with_audio_ = with_audio;
  running_ = true;
  failed_ = false;
  pictures_ = 0;
  // Sized when first needed: a picture drawn at the video's size never uses it.
  scaled_ = Image();
  {
    std::lock_guard lock(audio_mu_);
    audio_.clear();
  }
  if (with_audio) {
    engine_.mixer().set_tap([this](const std::int16_t* s, int frames) {
      std::lock_guard lock(audio_mu_);
      audio_.insert(audio_.end(), s, s + std::size_t(frames) * 2);
    });
  }
  first_step_ = engine_.frame();
  step_sub_ = engine_.step_finished.subscribe([this] {
    // Started at frame 100, it captures at 102 and 104 and skips 101 and 103.
    if ((engine_.frame() - first_step_) % 2 == 0) capture();
  });
  // Every step counts while it records: the window does not rest.
  change_source_ = engine_.add_change_source([] { return 0.0; });
  return true;
}

void FrameCapture::capture() {
  if (!running_ || failed_) return;
  Renderer* r = engine_.renderer();
  if (!r) return;
  if (engine_.options().headless && picture_shown_ && !picture_shown_()) return;
  const bool own_picture = engine_.options().headless && draw_picture_;
  // keep_pictures(10, 20) keeps counts 10 to 19; the defaults keep everything.
  const bool kept = !sound_only_ && pictures_ >= keep_first_ && (keep_end_ < 0 || pictures_ < keep_end_);
  // Clips need not draw the pictures that are not kept; the next kept one has them draw again.
  if (kept != engine_.pictures_wanted()) engine_.set_pictures_wanted(kept);
  if (!kept) {
    ++pictures_;
    std::vector<std::int16_t> pcm;
    {
      std::lock_guard lock(audio_mu_);
      pcm.swap(audio_);
    }
    // Outside sound-only mode the swapped-out sound is dropped, so a kept range does not begin
    // with the sound of skipped pictures.
    if (with_audio_ && sound_only_ && !pcm.empty() && !sink_->add_audio(pcm.data(), int(pcm.size() / 2))) failed_ = true;
    return;
  }
  // Headless nothing draws by itself; in a window this is the frame last presented.
  bool taken = false;
  if (engine_.options().headless) {
    if (!own_picture) engine_.render();
    else if (!draw_picture_(*r)) return;
    // Drawn at the video's size: read straight into the encoder's buffer.
    const bool ok = sink_->add_video_with(width_, height_, [&](std::uint32_t* px, int stride) {
      return taken = r->read_colours_into(px, width_, height_, stride);
    });
    // A false result without a read is no failure: the path below then reads the picture and
    // scales it.
    if (taken && !ok) failed_ = true;
  }
  if (!taken) {
    r->read_pixels_into(shot_);
    // Leaves before counting, so the waiting sound goes with the next picture.
    if (shot_.empty()) return;
    const Image* picture = &shot_;
    if (shot_.width() != width_ || shot_.height() != height_) {
      if (scaled_.width() != width_ || scaled_.height() != height_) scaled_.resize(width_, height_);
      scale_image(shot_, scaled_);
      picture = &scaled_;
    }
    if (!sink_->add_video(picture->data(), picture->stride_bytes())) failed_ = true;
  }
  ++pictures_;
  if (with_audio_) {
    std::vector<std::int16_t> pcm;
    {
      std::lock_guard lock(audio_mu_);
      pcm.swap(audio_);
    }
    // Two samples make one frame: 1600 samples are passed as 800.
    if (!pcm.empty() && !sink_->add_audio(pcm.data(), int(pcm.size() / 2))) failed_ = true;
  }
}

bool FrameCapture::stop(std::string& error) {
  if (!running_) return true;
  running_ = false;
  engine_.step_finished.unsubscribe(step_sub_);
  engine_.remove_change_source(change_source_);
  // The last capture may have left pictures switched off.
  engine_.set_pictures_wanted(true);
  if (with_audio_) engine_.mixer().set_tap(nullptr);
  bool ok = sink_->finish(error);
  // An error from finish() itself takes precedence over this general message.
  if (failed_ && ok) {
    error = path_ + ": the encoder refused a picture or sound";
    ok = false;
  }
  return ok;
}

}  // namespace vantorel::scene
