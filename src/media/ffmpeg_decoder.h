#pragma once
// Decodes one stream of a media file frame by frame, in presentation order.
#include <string>

#include "media/ffmpeg_ptr.h"

namespace vantorel::media {

// The size of the main video stream's pictures: as the file's header gives it, else as FFmpeg
// finds it from the first packets (0x0 when neither says). False with "<path>: <problem>" as
// open() gives, also when the file has no video stream.
bool read_picture_size(const std::string& path, int& width, int& height, std::string& error);

class FfmpegDecoder {
 public:
  struct Options {
    // Skips the deblocking filter: pictures are rougher but come faster (enough for counting).
    bool fast = false;
    int threads = 1;
  };

  // Opens `path` and its main stream of `type`. False with "<path>: <problem>".
  bool open(const std::string& path, AVMediaType type, const Options& options, std::string& error);
  // The next decoded frame (valid until the next call), or null at the end of the stream. Damaged
  // data ends the stream early instead of failing: what decoded before stays usable.
  const AVFrame* next();
  // Back to the first frame: a seek, or a fresh open when the file does not seek.
  bool rewind(std::string& error);

  const AVStream* stream() const { return stream_; }
  const AVCodecContext* codec() const { return codec_.get(); }
  const std::string& path() const { return path_; }

 private:
  bool open_codec(std::string& error);

  std::string path_;
  AVMediaType type_ = AVMEDIA_TYPE_UNKNOWN;
  Options options_;
  InputFormatPtr format_;
  CodecContextPtr codec_;
  AVStream* stream_ = nullptr;
  PacketPtr packet_;
  FramePtr frame_;
  bool packet_pending_ = false;
  bool draining_ = false;
  bool ended_ = false;
};

}  // namespace vantorel::media
