#pragma once
// Writes an MP4: H.264 video (libx264, yuv420p, veryfast, crf 23) and optionally AAC stereo
// audio at 48000 Hz, with the index first (+faststart) so players can start before the end.
//
// Sizes must be even (yuv420p halves them); odd sizes are refused by open(), not rounded, since
// the caller's pictures would no longer match.
#include <cstdint>
#include <memory>
#include <string>

namespace vantorel::media {

class Mp4Writer {
 public:
  Mp4Writer();
  ~Mp4Writer();  // finishes the file if finish() was not called
  Mp4Writer(const Mp4Writer&) = delete;
  Mp4Writer& operator=(const Mp4Writer&) = delete;

  // False with a message naming `path` on a bad size, a missing encoder or an unwritable path.
  bool open(const std::string& path, int width, int height, int fps, bool with_audio, std::string& error);
  // One picture of width x height premultiplied ARGB32 (see scene/image.h), `stride` bytes a row.
  bool add_video_frame(const std::uint32_t* argb, int stride);
  // Interleaved int16 stereo at 48000 Hz, any number of frames per call.
  bool add_audio(const std::int16_t* interleaved, int frames);
  // Flushes both encoders and writes the index. Safe to call again (returns the first result).
  bool finish(std::string& error);

  // The first failure of add_* or finish, "" while all is well.
  const std::string& error() const;
  bool is_open() const;
  int width() const;
  int height() const;
  std::int64_t video_frames() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vantorel::media
