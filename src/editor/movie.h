#pragma once
// The movie: its frames in timeline order and its music. The engine owns it (a service), so it
// survives the change to the player scene and back, and two engines keep two movies. Only its
// own operations change it; the editor, the load flow and undo call them, and the player, the
// previews, the store and the export read it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantorel::scene {
class Engine;
}

namespace vantorel::editor {

// One frame: which clip plays and for whom, what it says, and where the figures stand after it.
struct Frame {
  std::uint16_t clip = 0;                // catalogue row
  std::int8_t side = 1;                  // +1 left figure, -1 right (mirrored)
  std::optional<std::string> label;      // the clip's display name when it was added
  std::optional<std::string> text = "";  // speech text ("" when added)
  std::optional<std::string> position;   // position code (absent when added)
  std::int8_t stage_offset = 0;          // the stage's shift: -1, 0, +1
  std::int8_t left_x = 0, left_y = 0, right_x = 0, right_y = 0;  // grid positions after the frame

  bool operator==(const Frame&) const = default;
};

// Calls fn(index, member) for each field of a frame, in the order dumps and slots list them;
// the names those edges give the fields are kept beside them, by index.
template <class Fn>
void each_frame_field(Fn&& fn) {
  fn(std::size_t(0), &Frame::clip);
  fn(std::size_t(1), &Frame::side);
  fn(std::size_t(2), &Frame::label);
  fn(std::size_t(3), &Frame::text);
  fn(std::size_t(4), &Frame::position);
  fn(std::size_t(5), &Frame::stage_offset);
  fn(std::size_t(6), &Frame::left_x);
  fn(std::size_t(7), &Frame::left_y);
  fn(std::size_t(8), &Frame::right_x);
  fn(std::size_t(9), &Frame::right_y);
}
inline constexpr std::size_t kFrameFields = 10;

class Movie {
 public:
  // The most frames a movie holds.
  static constexpr std::size_t kMaxFrames = 88;

  // The engine's movie, made empty on first use.
  static Movie& of(scene::Engine& engine);

  // ---- reading
  // The frames in timeline order.
  const std::vector<Frame>& frames() const { return frames_; }
  // The number of frames.
  std::size_t size() const { return frames_.size(); }
  // Whether the movie has no frame.
  bool empty() const { return frames_.empty(); }
  // Frame i (i < size()).
  const Frame& operator[](std::size_t i) const { return frames_[i]; }
  // The last frame (the movie is not empty).
  const Frame& back() const { return frames_.back(); }
  // Frame i, or none past the end.
  const Frame* at(std::size_t i) const { return i < frames_.size() ? &frames_[i] : nullptr; }
  // The music: a built-in track 0..8, or -1 for none.
  std::int8_t music() const { return music_; }

  // ---- changing
  // Appends one frame of a press.
  void append(Frame f) { frames_.push_back(std::move(f)); }
  // Removes frame i; the later frames move down one. Nothing happens past the end.
  void remove(std::size_t i);
  // Removes the last frame, if any.
  void remove_last();
  // No frames (the music stays).
  void clear() { frames_.clear(); }
  // Keeps the first n frames.
  void keep_first(std::size_t n);
  // Keeps the frames whose flag is set.
  void keep(const std::vector<bool>& flags);
  // The speech text of frame i (i < size()).
  void set_text(std::size_t i, std::optional<std::string> text) { frames_[i].text = std::move(text); }
  // The side of frame i (i < size()).
  void set_side(std::size_t i, std::int8_t side) { frames_[i].side = side; }
  // Chooses the music (-1 none, 0..8).
  void set_music(std::int8_t music) { music_ = music; }
  // Becomes `other`: a loaded slot, the working copy, an undo.
  void replace(Movie other) { *this = std::move(other); }

  // As a slot reads it back: an absent speech text or label is stored as an empty one, and an
  // empty position code reads as absent.
  Movie as_stored() const;

  bool operator==(const Movie&) const = default;

 private:
  std::vector<Frame> frames_;
  std::int8_t music_ = -1;
};

}  // namespace vantorel::editor
