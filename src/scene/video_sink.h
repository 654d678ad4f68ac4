#pragma once
// Where recorded frames and sound go: an MP4 writer from src/media behind this interface, set
// up by the app. Calls come from the main thread; the sink may encode on a worker thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantorel::scene {

class VideoSink {
 public:
  virtual ~VideoSink() = default;
  // Even width and height; `fps` pictures a second; sound is 48 kHz stereo int16.
  virtual bool open(const std::string& path, int width, int height, int fps, bool with_audio, std::string& error) = 0;
  virtual bool add_video(const std::uint32_t* argb, int stride) = 0;
  // One picture written in place: `fill` gets the sink's own buffer of width x height pixels
  // (`stride` bytes a row) and returns false when it has no picture. Spares a copy per picture.
  using PictureFill = std::function<bool(std::uint32_t* pixels, int stride)>;
  virtual bool add_video_with(int width, int height, const PictureFill& fill) {
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    if (!fill(pixels.data(), width * 4)) return false;
    return add_video(pixels.data(), width * 4);
  }
  virtual bool add_audio(const std::int16_t* interleaved, int frames) = 0;
  // Finishes the file (it plays from its start before it is fully read: index first).
  virtual bool finish(std::string& error) = 0;
};

using VideoSinkFactory = std::function<std::unique_ptr<VideoSink>()>;

}  // namespace vantorel::scene
