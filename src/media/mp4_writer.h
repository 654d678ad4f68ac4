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

// The cores this process may run on (its affinity mask, as taskset sets it), at least 1.
int usable_cores();

struct Mp4Settings {
  // x264's threads; 0 means the usable cores, at most 8 (left to itself x264 takes one and a
  // half per core and holds far more memory for no gain in speed).
  int encoder_threads = 0;
  // The index at the front (+faststart) costs a second pass over the file: pieces that are
  // joined later do without.
  bool index_first = true;
};

class Mp4Writer {
 public:
  Mp4Writer();
  ~Mp4Writer();  // finishes the file if finish() was not called
  Mp4Writer(const Mp4Writer&) = delete;
  Mp4Writer& operator=(const Mp4Writer&) = delete;

  // False with a message naming `path` on a bad size, a missing encoder or an unwritable path.
  bool open(const std::string& path, int width, int height, int fps, bool with_audio, std::string& error);
  bool open(const std::string& path, int width, int height, int fps, bool with_audio, const Mp4Settings& settings,
            std::string& error);
  // A file of sound alone (AAC, as above), to be joined to pictures later.
  bool open_sound_only(const std::string& path, std::string& error);
  // Opens a file whose tracks come already encoded from other MP4 files written by this class:
  // the pictures from pieces of one size and settings, appended with append_video_of, and the
  // sound, when `sound_piece` is not "", from that file (appended with append_sound_of).
  bool open_joined(const std::string& path, const std::string& first_piece, const std::string& sound_piece,
                   std::string& error);
  // Appends every picture of `piece`'s video track after those already there, without
  // re-encoding. False with a message naming the piece when its track does not match.
  bool append_video_of(const std::string& piece);
  // Copies the sound track of the file given to open_joined.
  bool append_sound_of(const std::string& sound_piece);
  // One picture of width x height premultiplied ARGB32 (see scene/image.h), `stride` bytes a row.
  bool add_video_frame(const std::uint32_t* argb, int stride);
  // Interleaved int16 stereo at 48000 Hz, any number of frames per call. May be called on
  // another thread than add_video_frame (the two encoders run side by side); each of the two
  // from one thread at a time.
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
