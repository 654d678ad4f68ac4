/*
 * Thins a stream of pictures to the GIF's rate while feeding each kept one to two places: a
 * palettegen graph that gathers colour statistics, and a temporary file of zlib-packed pictures.
 * Finishing ends that graph to get one palette, then replays the temporary file through a
 * paletteuse graph, the GIF encoder and the muxer. The calls go open, add_video_frame repeatedly,
 * then finish, all sharing one State that open replaces. The first recorded failure sticks: it
 * stops further pictures and is what finish reports.
 */
#include "media/gif_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <zlib.h>

#include "media/ffmpeg_ptr.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

namespace vantorel::media {
namespace {

// The graph owns the filters made in it, so raw AVFilterContext pointers into a graph are valid
// only while its GraphPtr lives.
struct GraphDeleter {
  void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};
using GraphPtr = std::unique_ptr<AVFilterGraph, GraphDeleter>;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// With a time base of 1/kRate a pts simply counts GIF pictures: pts 30 is 2 seconds in. The pixel
// format is passed as its enum number, which the buffer filter accepts.
std::string source_args(int w, int h, AVPixelFormat fmt) {
  return "video_size=" + std::to_string(w) + "x" + std::to_string(h) + ":pix_fmt=" + std::to_string(int(fmt)) +
         ":time_base=1/" + std::to_string(GifWriter::kRate) + ":pixel_aspect=1/1";
}

}  // namespace

// Everything belonging to one GIF. A fresh State is a clean start, so open() resets nothing field
// by field.
struct GifWriter::State {
  std::string path;
  int width = 0, height = 0, fps = 0;
  // `given` counts the pictures offered, `kept` those stored. `kept` is also the pts of the next
  // picture to keep and the number of records write_gif reads back.
  std::int64_t given = 0, kept = 0;
  std::unique_ptr<std::FILE, FileCloser> store;  // the compressed pictures, until finish()
  // Scratch space reused for packing in add_video_frame and for unpacking in write_gif.
  std::vector<unsigned char> packed;
  GraphPtr stats;  // buffer -> palettegen -> buffersink
  // Both point into `stats` and die with it.
  AVFilterContext* stats_in = nullptr;
  AVFilterContext* stats_out = nullptr;
  // One reusable BGRA frame that feeds the palette graph first and the paletteuse graph later.
  FramePtr picture;
  Progress progress;
  bool finished = false;
  std::string error;

  // Keeps only the first message, since later failures tend to follow from it. Returns false so
  // that callers can fail and return in one statement.
  bool fail(const std::string& what) {
    if (error.empty()) error = path + ": " + what;
    return false;
  }
  bool fail(const std::string& what, int code) { return fail(what + " (" + av_error_text(code) + ")"); }

  bool make_filter(AVFilterGraph* g, AVFilterContext** out, const char* filter, const char* name, const std::string& args) {
    const AVFilter* f = avfilter_get_by_name(filter);
    if (!f) return fail(std::string("this FFmpeg has no ") + filter + " filter");
    int ret = avfilter_graph_create_filter(out, f, name, args.empty() ? nullptr : args.c_str(), nullptr, g);
    if (ret < 0) return fail(std::string("cannot set up the ") + filter + " filter", ret);
    return true;
  }

  bool link(AVFilterContext* a, unsigned pad_a, AVFilterContext* b, unsigned pad_b) {
    int ret = avfilter_link(a, pad_a, b, pad_b);
    return ret < 0 ? fail("cannot join the GIF filters", ret) : true;
  }

  // Hands `frame` (null: the end) to `in` and moves every picture `out` has ready to `take`.
  template <class Take>
  bool push(AVFilterContext* in, AVFilterContext* out, AVFrame* frame, Take&& take) {
    // KEEP_REF leaves the caller's frame intact, so `picture` can be filled again. The graph may
    // still share its buffer, which is why av_frame_make_writable comes before each refill.
    int ret = av_buffersrc_add_frame_flags(in, frame, frame ? AV_BUFFERSRC_FLAG_KEEP_REF : 0);
    if (ret < 0) return fail("the GIF filters refused a picture", ret);
    FramePtr got(av_frame_alloc());
    if (!got) return fail("out of memory");
    for (;;) {
      ret = av_buffersink_get_frame(out, got.get());
      // EAGAIN means the graph needs more input and EOF that it is drained; both are the normal
      // way out of the loop.
      if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF) return true;
      if (ret < 0) return fail("the GIF filters failed", ret);
      // `got` is emptied right after this call, so a `take` that wants the picture for longer must
      // hold its own reference, as finish() does with av_frame_clone.
      const bool ok = take(got.get());
      av_frame_unref(got.get());
      if (!ok) return false;
    }
  }

  bool write_gif(AVFrame* palette);
};

GifWriter::GifWriter() : state_(std::make_unique<State>()) {}
GifWriter::~GifWriter() = default;

// The reference points into the current State, so it must not be held across open(), which
// replaces that State.
const std::string& GifWriter::error() const { return state_->error; }
std::int64_t GifWriter::frames() const { return state_->kept; }

bool GifWriter::open(const std::string& path, int width, int height, int fps, std::string& error) {
  // The callback is carried over to the new State, so set_progress works before open() as well as
  // after it.
  Progress progress = std::move(state_->progress);
  state_ = std::make_unique<State>();
  State& s = *state_;
  s.progress = std::move(progress);
  s.path = path;
  auto failed = [&] {
    error = s.error;
    return false;
  };
  if (width < 2 || height < 2 || width > 4096 || height > 4096) {
    s.fail("a GIF is 2x2 to 4096x4096 pixels, not " + std::to_string(width) + "x" + std::to_string(height));
    return failed();
  }
  // Each given picture can fill at most one GIF picture, so a slower stream would leave gaps in
  // the GIF's clock. The check also keeps the division by `fps` in add_video_frame away from zero.
  if (fps < kRate) {
    s.fail("pictures come " + std::to_string(fps) + " a second, fewer than the GIF's " + std::to_string(kRate));
    return failed();
  }
  if (!avcodec_find_encoder(AV_CODEC_ID_GIF) || !av_guess_format("gif", nullptr, nullptr)) {
    s.fail("this FFmpeg has no GIF encoder");
    return failed();
  }
  s.width = width;
  s.height = height;
  s.fps = fps;
  // The file itself is only made at the end; find out now whether it can be.
  {
    // "wb" creates the file or empties an existing one, so from here until finish() writes the GIF
    // the path holds an empty file.
    std::FILE* probe = std::fopen(path.c_str(), "wb");
    if (!probe) {
      s.fail(std::string("cannot write the file (") + std::strerror(errno) + ")");
      return failed();
    }
    std::fclose(probe);
  }
  s.store.reset(std::tmpfile());
  if (!s.store) {
    s.fail(std::string("cannot make a temporary file for the pictures (") + std::strerror(errno) + ")");
    return failed();
  }
  s.stats.reset(avfilter_graph_alloc());
  AVFilterContext* gen = nullptr;
  // No palette entry is set aside for transparency, so all 256 can be colours, and stats_mode=full
  // counts whole pictures rather than only what moves.
  if (!s.stats || !s.make_filter(s.stats.get(), &s.stats_in, "buffer", "in", source_args(width, height, AV_PIX_FMT_BGRA)) ||
      !s.make_filter(s.stats.get(), &gen, "palettegen", "palette", "max_colors=256:reserve_transparent=0:stats_mode=full") ||
      !s.make_filter(s.stats.get(), &s.stats_out, "buffersink", "out", "") || !s.link(s.stats_in, 0, gen, 0) ||
      !s.link(gen, 0, s.stats_out, 0))
    return failed();
  if (int ret = avfilter_graph_config(s.stats.get(), nullptr); ret < 0) {
    s.fail("cannot set up the palette filters", ret);
    return failed();
  }
  s.picture.reset(av_frame_alloc());
  if (!s.picture) {
    s.fail("out of memory");
    return failed();
  }
  s.picture->format = AV_PIX_FMT_BGRA;
  s.picture->width = width;
  s.picture->height = height;
  if (int ret = av_frame_get_buffer(s.picture.get(), 0); ret < 0) {
    s.fail("out of memory", ret);
    return failed();
  }
  return true;
}

bool GifWriter::add_video_frame(const std::uint32_t* argb, int stride) {
  State& s = *state_;
  if (!s.store || s.finished || !s.error.empty()) return false;
  // Picture n of the given stream shows at n / fps seconds; keep it when the GIF's clock has
  // reached a new picture by then.
  const std::int64_t n = s.given++;
  // At 30 fps, n = 0, 1, 2 give 0, 0, 1, so every second picture is kept. At 24 fps pictures 0, 2,
  // 4, 5 and 7 of the first eight are kept. A skipped picture still counts in `given` and is a
  // success.
  if (n * kRate / s.fps < s.kept) return true;
  const std::size_t row = std::size_t(s.width) * 4;
  if (int ret = av_frame_make_writable(s.picture.get()); ret < 0) return s.fail("out of memory", ret);
  const auto* src = reinterpret_cast<const unsigned char*>(argb);
  // Copied row by row because `stride` and the frame's linesize may each be wider than the pixels.
  for (int y = 0; y < s.height; ++y)
    std::memcpy(s.picture->data[0] + std::size_t(y) * s.picture->linesize[0], src + std::size_t(y) * stride, row);
  s.picture->pts = s.kept;
  // palettegen gives out its palette only at the end of its input, so there is nothing to take
  // yet.
  if (!s.push(s.stats_in, s.stats_out, s.picture.get(), [](AVFrame*) { return true; })) return false;
  // The same picture, packed, waits for the palette.
  std::vector<unsigned char> plain(row * s.height);
  for (int y = 0; y < s.height; ++y) std::memcpy(plain.data() + row * y, src + std::size_t(y) * stride, row);
  // compressBound is the worst case, so the packed picture fits; `size` then becomes the real
  // length. Level 1 favours speed over size.
  uLongf size = compressBound(uLong(plain.size()));
  s.packed.resize(size);
  if (compress2(s.packed.data(), &size, plain.data(), uLong(plain.size()), 1) != Z_OK) return s.fail("cannot pack a picture");
  // Each record is this length followed by the packed bytes. 32 bits are ample: the largest
  // picture, 4096x4096, is 64 MiB unpacked.
  const std::uint32_t len = std::uint32_t(size);
  if (std::fwrite(&len, sizeof len, 1, s.store.get()) != 1 || std::fwrite(s.packed.data(), 1, size, s.store.get()) != size)
    return s.fail(std::string("cannot keep a picture in the temporary file (") + std::strerror(errno) + ")");
  ++s.kept;
  return true;
}

// Runs the second pass. On an early return the smart pointers close the output file and free the
// graph, encoder and packet.
bool GifWriter::State::write_gif(AVFrame* palette) {
  // buffer (pictures) and buffer (palette) -> paletteuse -> buffersink
  GraphPtr graph(avfilter_graph_alloc());
  AVFilterContext *in = nullptr, *pal = nullptr, *use = nullptr, *out = nullptr;
  if (!graph || !make_filter(graph.get(), &in, "buffer", "in", source_args(width, height, AV_PIX_FMT_BGRA)) ||
      !make_filter(graph.get(), &pal, "buffer", "pal", source_args(palette->width, palette->height, AVPixelFormat(palette->format))) ||
      !make_filter(graph.get(), &use, "paletteuse", "use", "") || !make_filter(graph.get(), &out, "buffersink", "out", "") ||
      !link(in, 0, use, 0) || !link(pal, 0, use, 1) || !link(use, 0, out, 0))
    return false;
  if (int ret = avfilter_graph_config(graph.get(), nullptr); ret < 0) return fail("cannot set up the paletteuse filter", ret);

  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
  CodecContextPtr enc(avcodec_alloc_context3(codec));
  OutputFormatPtr format;
  {
    AVFormatContext* f = nullptr;
    int ret = avformat_alloc_output_context2(&f, nullptr, "gif", path.c_str());
    if (ret < 0 || !f) return fail("cannot start a GIF file", ret);
    format.reset(f);
  }
  AVStream* stream = avformat_new_stream(format.get(), nullptr);
  if (!enc || !stream) return fail("out of memory");
  enc->width = width;
  enc->height = height;
  // paletteuse puts out palette-indexed pictures, which the encoder takes without another
  // conversion.
  enc->pix_fmt = AV_PIX_FMT_PAL8;
  enc->time_base = {1, kRate};
  enc->framerate = {kRate, 1};
  if (format->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (int ret = avcodec_open2(enc.get(), codec, nullptr); ret < 0) return fail("cannot open the GIF encoder", ret);
  if (int ret = avcodec_parameters_from_context(stream->codecpar, enc.get()); ret < 0) return fail("cannot set up the GIF stream", ret);
  stream->time_base = enc->time_base;
  stream->avg_frame_rate = {kRate, 1};
  if (int ret = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE); ret < 0) return fail("cannot write the file", ret);
  AVDictionary* opts = nullptr;
  av_dict_set(&opts, "loop", "0", 0);  // for ever
  int ret = avformat_write_header(format.get(), &opts);
  av_dict_free(&opts);
  if (ret < 0) return fail("cannot write the GIF header", ret);

  PacketPtr packet(av_packet_alloc());
  if (!packet) return fail("out of memory");
  auto encode = [&](const AVFrame* frame) {
    int r = avcodec_send_frame(enc.get(), frame);
    if (r < 0) return fail("cannot encode a GIF picture", r);
    for (;;) {
      r = avcodec_receive_packet(enc.get(), packet.get());
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return fail("cannot encode a GIF picture", r);
      // One tick is 1/15 second, the time a picture shows when the encoder gives no duration.
      if (packet->duration <= 0) packet->duration = 1;
      // The muxer may change the stream's time base when the header is written. With hundredths of
      // a second, ticks 1, 2 and 3 become 7, 13 and 20: rounding each timestamp keeps errors from
      // adding up.
      av_packet_rescale_ts(packet.get(), enc->time_base, stream->time_base);
      packet->stream_index = stream->index;
      r = av_interleaved_write_frame(format.get(), packet.get());
      if (r < 0) return fail("cannot write the GIF", r);
    }
  };
  auto take = [&](AVFrame* f) { return encode(f); };

  palette->pts = 0;
  // The palette goes in at time 0 and its input is ended before any picture, so paletteuse has it
  // for picture 0 and waits for no other.
  if (!push(pal, out, palette, take) || !push(pal, out, nullptr, take)) return false;
  // Goes back to the first record; C also requires a reposition between writing and reading the
  // same stream.
  std::rewind(store.get());
  std::vector<unsigned char> plain(std::size_t(width) * 4 * height);
  const std::size_t row = std::size_t(width) * 4;
  for (std::int64_t i = 0; i < kept; ++i) {
    std::uint32_t len = 0;
    if (std::fread(&len, sizeof len, 1, store.get()) != 1) return fail("the temporary file of pictures ended early");
    packed.resize(len);
    if (std::fread(packed.data(), 1, len, store.get()) != len) return fail("the temporary file of pictures ended early");
    uLongf size = uLongf(plain.size());
    // A record that unpacks short would leave part of the previous picture in `plain`, so the size
    // must match exactly.
    if (uncompress(plain.data(), &size, packed.data(), len) != Z_OK || size != plain.size())
      return fail("a kept picture is damaged");
    if (int r = av_frame_make_writable(picture.get()); r < 0) return fail("out of memory", r);
    for (int y = 0; y < height; ++y) std::memcpy(picture->data[0] + std::size_t(y) * picture->linesize[0], plain.data() + row * y, row);
    picture->pts = i;
    if (!push(in, out, picture.get(), take)) return false;
    if (progress) progress(i + 1, kept);
  }
  // Order matters: ending the filter input releases its last pictures to the encoder, and only
  // then does the null frame drain the encoder, before the trailer.
  if (!push(in, out, nullptr, take) || !encode(nullptr)) return false;
  if (int r = av_write_trailer(format.get()); r < 0) return fail("cannot finish the GIF", r);
  // Closed by hand to catch an error from the last buffered bytes. It also nulls `pb`, so the
  // deleter does not close it again.
  if (int r = avio_closep(&format->pb); r < 0) return fail("cannot finish the GIF", r);
  return true;
}

void GifWriter::set_progress(Progress progress) { state_->progress = std::move(progress); }

bool GifWriter::finish(std::string& error) {
  State& s = *state_;
  if (s.finished) {
    error = s.error;
    return s.error.empty();
  }
  // Set before any work, so a second call returns the first result and add_video_frame refuses
  // pictures even if this one fails.
  s.finished = true;
  auto done = [&] {
    // Closing the tmpfile deletes it, and the palette graph is freed too, whatever the outcome.
    s.store.reset();
    s.stats.reset();
    error = s.error;
    return s.error.empty();
  };
  if (!s.store || !s.error.empty()) {
    if (s.error.empty()) s.fail("the GIF was never opened");
    return done();
  }
  if (s.kept == 0) {
    s.fail("no pictures were given");
    return done();
  }
  FramePtr palette;
  // The null frame ends the stream, which makes palettegen put out its palette; the first picture
  // received is kept.
  if (!s.push(s.stats_in, s.stats_out, nullptr, [&](AVFrame* f) {
        if (!palette) palette.reset(av_frame_clone(f));
        return true;
      }))
    return done();
  if (!palette) {
    s.fail("palettegen made no palette");
    return done();
  }
  s.write_gif(palette.get());
  return done();
}

}  // namespace vantorel::media
