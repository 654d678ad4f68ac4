#include "media/file_clip_stream.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "media/ffmpeg_decoder.h"
#include "media/file_clip.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace vantorel::media {
namespace {

// Memory for the pictures kept from the start of the clip, per stream.
constexpr std::size_t kHeadBytes = std::size_t(8) << 20;
constexpr int kMaxHeadPictures = 8;
// After a loop the decoder goes back to the start while the kept pictures play; this many
// pictures are decoded per call so it is ready when they run out.
constexpr int kCatchUpPerRead = 2;

// hardware_concurrency() may return 0 when it cannot tell; the clamp turns that into 1 and caps
// big machines at 4.
int decoder_threads() { return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)); }

// Takes the average rate first, then the stream's base rate, and skips unset (0/0) or implausible
// values. 30000/1001 gives about 29.97; with neither usable the answer is 30.
double stream_rate(const AVStream* s) {
  for (AVRational r : {s->avg_frame_rate, s->r_frame_rate}) {
    if (r.num > 0 && r.den > 0) {
      const double fps = av_q2d(r);
      if (fps > 0.5 && fps <= 1000) return fps;
    }
  }
  return 30.0;
}

void copy_picture(const std::vector<std::uint32_t>& src, int width, int height, std::uint32_t* dst, int stride) {
  const std::size_t row = std::size_t(width) * 4;
  auto* out = reinterpret_cast<std::uint8_t*>(dst);
  // The stride is in bytes and may include padding, while src is packed, so one big copy works
  // just when the two row sizes agree.
  if (std::size_t(stride) == row) {
    std::memcpy(out, src.data(), row * height);
    return;
  }
  for (int y = 0; y < height; ++y) std::memcpy(out + std::size_t(y) * stride, src.data() + std::size_t(y) * width, row);
}

}  // namespace

struct FileClipStream::State {
  FfmpegDecoder decoder;
  int width = 0, height = 0;
  double fps = 30;
  int count = 0;
  int next = 0;  // index of the picture the decoder gives next
  std::vector<std::vector<std::uint32_t>> head;
  std::vector<std::uint32_t> last;
  // -1 means that last holds no usable picture.
  int last_index = -1;

  SwsPtr sws;
  int sws_w = 0, sws_h = 0, sws_fmt = -1, sws_space = -1, sws_range = -1;

  // Converts a frame to a packed width x height picture in out. The swscale context is reused
  // until the frame's size, format, colour space or range differs from what it was built for, as a
  // stream can change these part way.
  bool scale(const AVFrame* f, std::vector<std::uint32_t>& out) {
    const int flags = (f->width == width && f->height == height) ? SWS_POINT : SWS_BILINEAR;
    const bool changed = !sws || f->width != sws_w || f->height != sws_h || f->format != sws_fmt ||
                         int(f->colorspace) != sws_space || int(f->color_range) != sws_range;
    if (changed) {
      sws.reset(sws_getContext(f->width, f->height, AVPixelFormat(f->format), width, height, AV_PIX_FMT_BGRA, flags,
                               nullptr, nullptr, nullptr));
      if (!sws) return false;
      sws_w = f->width, sws_h = f->height, sws_fmt = f->format;
      sws_space = f->colorspace, sws_range = f->color_range;
      const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(f->format));
      if (desc && !(desc->flags & AV_PIX_FMT_FLAG_RGB)) {
        // HD files are usually BT.709; swscale assumes BT.601 unless told.
        int* inv = nullptr;
        int* table = nullptr;
        int src_range = 0, dst_range = 0, brightness = 0, contrast = 0, saturation = 0;
        sws_getColorspaceDetails(sws.get(), &inv, &src_range, &table, &dst_range, &brightness, &contrast, &saturation);
        const int space = f->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
        // Full range is forced when the frame says so; otherwise the range swscale derived from
        // the pixel format stays.
        src_range = f->color_range == AVCOL_RANGE_JPEG ? 1 : src_range;
        sws_setColorspaceDetails(sws.get(), sws_getCoefficients(space), src_range, table, dst_range, brightness,
                                 contrast, saturation);
      }
    }
    out.resize(std::size_t(width) * height);
    std::uint8_t* dst[4] = {reinterpret_cast<std::uint8_t*>(out.data()), nullptr, nullptr, nullptr};
    int dst_stride[4] = {width * 4, 0, 0, 0};
    if (sws_scale(sws.get(), f->data, f->linesize, 0, f->height, dst, dst_stride) != height) return false;
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(f->format));
    if (desc && (desc->flags & AV_PIX_FMT_FLAG_ALPHA)) premultiply(out);
    return true;
  }

  // Scales colour by alpha, rounding to nearest: with a = 128, c = 200 becomes (25600 + 127) / 255
  // = 100. Opaque pixels would come out unchanged, so they are skipped.
  static void premultiply(std::vector<std::uint32_t>& px) {
    for (auto& p : px) {
      const std::uint32_t a = p >> 24;
      if (a == 255) continue;
      auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      p = (a << 24) | (mul((p >> 16) & 255) << 16) | (mul((p >> 8) & 255) << 8) | mul(p & 255);
    }
  }

  bool rewind(const std::string& path, std::string& error) {
    if (!decoder.rewind(error)) {
      error = path + ": cannot go back to the start (" + error + ")";
      // With next at count, a later request that needs the decoder looks like a jump back and
      // tries the rewind again.
      next = count;
      return false;
    }
    next = 0;
    return true;
  }

  // Decodes pictures up to `index` and returns that one, or null (the decoder is then reset on
  // the next request).
  const AVFrame* decode_to(int index) {
    // If the decoder is already past index the loop does not run and the result is null, so
    // callers rewind first when index < next.
    const AVFrame* f = nullptr;
    while (next <= index) {
      f = decoder.next();
      if (!f) {
        next = count;
        return nullptr;
      }
      ++next;
    }
    return f;
  }
};

FileClipStream::FileClipStream(std::string path) : path_(std::move(path)) {}
FileClipStream::~FileClipStream() = default;

bool FileClipStream::prepare(int width, int height, std::string& error) {
  state_.reset();
  if (width <= 0 || height <= 0) {
    error = path_ + ": bad picture size " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  auto s = std::make_unique<State>();
  s->width = width;
  s->height = height;

  // Too large pictures are refused before a decoder allocates anything for them.
  int header_w = 0, header_h = 0;
  std::string header_error;
  if (read_picture_size(path_, header_w, header_h, header_error)) {
    if (std::string why = clip_size_problem(header_w, header_h); !why.empty()) {
      error = path_ + ": " + why;
      return false;
    }
  }

  {
    // Headers' frame counts are often missing or wrong (and a cut-off file has fewer pictures
    // than its index says), so count what really decodes.
    FfmpegDecoder counter;
    if (!counter.open(path_, AVMEDIA_TYPE_VIDEO, {.fast = true, .threads = decoder_threads()}, error)) return false;
    // What the opened stream knows of its size holds for every codec, before the first picture
    // (with its decoding threads) is made.
    for (const auto& [w, h] : {std::pair{counter.stream()->codecpar->width, counter.stream()->codecpar->height},
                               std::pair{counter.codec()->width, counter.codec()->height}})
      if (std::string why = clip_size_problem(w, h); !why.empty()) {
        error = path_ + ": " + why;
        return false;
      }
    while (const AVFrame* f = counter.next()) {
      // The header may not say, or the size may change part way.
      if (std::string why = clip_size_problem(f->width, f->height); !why.empty()) {
        error = path_ + ": " + why;
        return false;
      }
      ++s->count;
    }
    if (s->count == 0) {
      error = path_ + ": no picture decodes";
      return false;
    }
    s->fps = stream_rate(counter.stream());
  }

  if (!s->decoder.open(path_, AVMEDIA_TYPE_VIDEO, {.fast = false, .threads = decoder_threads()}, error)) return false;
  const std::size_t picture_bytes = std::size_t(width) * height * 4;
  const int keep = std::min<int>({kMaxHeadPictures, std::max<int>(1, int(kHeadBytes / picture_bytes)), s->count});
  s->head.resize(keep);
  for (int i = 0; i < keep; ++i) {
    const AVFrame* f = s->decode_to(i);
    if (!f) {
      error = path_ + ": picture " + std::to_string(i) + " does not decode";
      return false;
    }
    if (!s->scale(f, s->head[i])) {
      error = path_ + ": cannot convert pictures of " + std::to_string(f->width) + "x" + std::to_string(f->height) +
              " " + (av_get_pix_fmt_name(AVPixelFormat(f->format)) ? av_get_pix_fmt_name(AVPixelFormat(f->format)) : "?");
      return false;
    }
  }
  state_ = std::move(s);
  return true;
}

double FileClipStream::frame_rate() const { return state_ ? state_->fps : 0.0; }
int FileClipStream::frame_count() const { return state_ ? state_->count : 0; }

bool FileClipStream::read_frame(int index, std::uint32_t* pixels, int stride, std::string& error) {
  if (!state_) {
    error = path_ + ": not prepared";
    return false;
  }
  State& s = *state_;
  if (index < 0 || index >= s.count) {
    error = path_ + ": picture " + std::to_string(index) + " out of range (" + std::to_string(s.count) + " pictures)";
    return false;
  }
  const int kept = int(s.head.size());
  if (index < kept) {
    copy_picture(s.head[index], s.width, s.height, pixels, stride);
    if (kept < s.count) {
      // Get the decoder to the first picture that was not kept while the kept ones play.
      if (s.next > kept && !s.rewind(path_, error)) return false;
      // With 8 kept pictures, a rewind on picture 0 leaves next at 0; the calls for pictures 0 to
      // 3 decode two each, so next is 8 well before picture 8 is asked for. A decoding failure
      // here is not reported, since the requested picture has already been copied.
      for (int i = 0; i < kCatchUpPerRead && s.next < kept; ++i)
        if (!s.decode_to(s.next)) break;
    }
    return true;
  }
  // A repeated request must not reach the decoder: it already stands past this picture, and going
  // back would mean decoding from the start.
  if (index == s.last_index) {
    copy_picture(s.last, s.width, s.height, pixels, stride);
    return true;
  }
  if (index < s.next && !s.rewind(path_, error)) return false;
  const AVFrame* f = s.decode_to(index);
  if (!f) {
    error = path_ + ": picture " + std::to_string(index) + " does not decode (damaged or changed file)";
    s.last_index = -1;
    return false;
  }
  if (!s.scale(f, s.last)) {
    error = path_ + ": cannot convert picture " + std::to_string(index);
    // scale() writes straight into last, so its former picture can no longer be served.
    s.last_index = -1;
    return false;
  }
  s.last_index = index;
  copy_picture(s.last, s.width, s.height, pixels, stride);
  return true;
}

}  // namespace vantorel::media
