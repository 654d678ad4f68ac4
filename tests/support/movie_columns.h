#pragma once
// One field of every frame of an engine's movie, in timeline order: the columns the state dump
// shows (SelectBt.Num_Arr ... CharPos.Rc_Y_arr), for tests that check one field at a time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/movie.h"

namespace vantorel::testing {

// Const, so that a test cannot mistake writing into the copy for changing the movie.
template <class T>
const std::vector<T> movie_column(scene::Engine& engine, T editor::Frame::*field) {
  std::vector<T> v;
  for (const editor::Frame& f : editor::Movie::of(engine).frames()) v.push_back(f.*field);
  return v;
}

using Texts = std::vector<std::optional<std::string>>;
inline const std::vector<std::uint16_t> clips(scene::Engine& e) { return movie_column(e, &editor::Frame::clip); }
inline const std::vector<std::int8_t> sides(scene::Engine& e) { return movie_column(e, &editor::Frame::side); }
inline const Texts labels(scene::Engine& e) { return movie_column(e, &editor::Frame::label); }
inline const Texts texts(scene::Engine& e) { return movie_column(e, &editor::Frame::text); }
inline const Texts positions(scene::Engine& e) { return movie_column(e, &editor::Frame::position); }
inline const std::vector<std::int8_t> stage_offsets(scene::Engine& e) { return movie_column(e, &editor::Frame::stage_offset); }
inline const std::vector<std::int8_t> left_xs(scene::Engine& e) { return movie_column(e, &editor::Frame::left_x); }
inline const std::vector<std::int8_t> left_ys(scene::Engine& e) { return movie_column(e, &editor::Frame::left_y); }
inline const std::vector<std::int8_t> right_xs(scene::Engine& e) { return movie_column(e, &editor::Frame::right_x); }
inline const std::vector<std::int8_t> right_ys(scene::Engine& e) { return movie_column(e, &editor::Frame::right_y); }

}  // namespace vantorel::testing

namespace vantorel::testing {

// Changes frame i of `engine`'s movie as a loaded movie would have it, through the movie's own
// operations (a copy with the frame changed replaces it).
template <class Fn>
void change_frame(scene::Engine& engine, std::size_t i, Fn&& fn) {
  editor::Movie& movie = editor::Movie::of(engine);
  editor::Movie changed;
  changed.set_music(movie.music());
  for (std::size_t k = 0; k < movie.size(); ++k) {
    editor::Frame f = movie[k];
    if (k == i) fn(f);
    changed.append(std::move(f));
  }
  movie.replace(std::move(changed));
}

}  // namespace vantorel::testing
