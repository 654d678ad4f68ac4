/*
 * Puts the media layer's MP4 and GIF writers behind the engine's video sink interface. Each sink
 * owns one writer and forwards calls to it, handing back its result and error text unchanged. The
 * classes are local, so callers get them only as a scene::VideoSink from the functions at the end.
 */
#include "video_sink_adapter.h"

#include <utility>

#include "media/gif_writer.h"
#include "media/mp4_writer_threaded.h"

namespace vantorel::app {

namespace {
class Mp4Sink : public scene::VideoSink {
 public:
  Mp4Sink(media::Mp4Settings settings, std::size_t queue_items) : settings_(settings), writer_(queue_items) {}
  bool open(const std::string& path, int w, int h, int fps, bool audio, std::string& error) override {
    // The settings are kept until here because the interface's open has no parameter for them; the
    // queue size already went to the writer's constructor.
    return writer_.open(path, w, h, fps, audio, settings_, error);
  }
  bool add_video(const std::uint32_t* argb, int stride) override { return writer_.add_video_frame(argb, stride); }
  bool add_video_with(int w, int h, const PictureFill& fill) override {
    (void)w;
    (void)h;  // the writer's buffers have the size it was opened with
    return writer_.add_video_frame_with(fill);
  }
  bool add_audio(const std::int16_t* pcm, int frames) override { return writer_.add_audio(pcm, frames); }
  bool finish(std::string& error) override { return writer_.finish(error); }

 private:
  media::Mp4Settings settings_;
  media::ThreadedMp4Writer writer_;
};

class GifSink : public scene::VideoSink {
 public:
  explicit GifSink(media::GifWriter::Progress progress) { writer_.set_progress(std::move(progress)); }
  // The unnamed flag asks for sound and is ignored, so asking for it does not make open fail.
  bool open(const std::string& path, int w, int h, int fps, bool, std::string& error) override {
    return writer_.open(path, w, h, fps, error);
  }
  bool add_video(const std::uint32_t* argb, int stride) override { return writer_.add_video_frame(argb, stride); }
  // True although nothing is stored, so a caller sending sound sees no failure.
  bool add_audio(const std::int16_t*, int) override { return true; }
  bool finish(std::string& error) override { return writer_.finish(error); }

 private:
  media::GifWriter writer_;
};
}  // namespace

std::unique_ptr<scene::VideoSink> gif_sink(media::GifWriter::Progress progress) {
  return std::make_unique<GifSink>(std::move(progress));
}

scene::VideoSinkFactory mp4_sink_factory() {
  // Each call of the factory builds a new sink with its own writer, default settings and queue
  // size 16.
  return [] { return std::make_unique<Mp4Sink>(media::Mp4Settings{}, 16); };
}

std::unique_ptr<scene::VideoSink> mp4_sink(const media::Mp4Settings& settings, std::size_t queue_items) {
  return std::make_unique<Mp4Sink>(settings, queue_items);
}

}  // namespace vantorel::app
