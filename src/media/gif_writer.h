#pragma once
// Writes an animated GIF that loops for ever: 15 pictures a second taken from a faster stream,
// no sound, with one palette made for the whole movie (FFmpeg's palettegen, then paletteuse).
//
// The palette needs every picture before the first can be written, so the pictures wait in a
// temporary file, each compressed on its own: memory stays small however long the movie is.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vantorel::media {

class GifWriter {
 public:
  static constexpr int kRate = 15;

  GifWriter();
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // `fps` is the rate of the pictures given (30 in the app); every picture that falls on the
  // GIF's own clock is kept. False with a message naming `path` on a bad size, a missing encoder
  // or filter, or a file that cannot be written.
  bool open(const std::string& path, int width, int height, int fps, std::string& error);
  // One picture of width x height ARGB32 (opaque), `stride` bytes a row.
  bool add_video_frame(const std::uint32_t* argb, int stride);
  // Makes the palette, writes every picture with it, and closes the file.
  bool finish(std::string& error);
  // Called by finish() after each picture it wrote with the palette: (written, of all kept).
  // Writing takes longer than drawing did, so a bar must keep moving through it.
  using Progress = std::function<void(std::int64_t written, std::int64_t total)>;
  void set_progress(Progress progress);

  const std::string& error() const;
  // Pictures kept for the GIF so far.
  std::int64_t frames() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vantorel::media
