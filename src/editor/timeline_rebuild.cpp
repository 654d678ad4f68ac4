#include "editor/timeline_rebuild.h"

#include "catalogue/videoclips.h"
#include "editor/char_pos.h"
#include "editor/frame_strip.h"
#include "editor/movie.h"
#include "editor/select_bt.h"
#include "editor/timeline_strip.h"
#include "scene/engine.h"

namespace vantorel::editor {

using catalogue::Videoclips;

namespace {

// A movie read back from elsewhere may not be what the editor writes: more frames than fit,
// clip numbers outside the catalogue. Bring it back into shape so the counters cannot wrap and no
// clip is looked up outside the catalogue.
void repair_timeline(scene::Engine& e) {
  Movie& movie = Movie::of(e);
  const std::size_t n = movie.size();

  // Frames of clips the catalogue does not have cannot be shown or played.
  std::vector<bool> keep(n, true);
  std::size_t dropped = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (movie[i].clip >= Videoclips::V_AllNum) {
      keep[i] = false;
      ++dropped;
    }
  if (dropped) {
    e.log().write("timeline: dropping " + std::to_string(dropped) + " frames whose clip is not in the catalogue");
    movie.keep(keep);
  }
  if (movie.size() > std::uint16_t(Movie::kMaxFrames)) {
    e.log().write("timeline: the timeline holds " + std::to_string(movie.size()) + " frames; keeping the first " +
                  std::to_string(std::uint16_t(Movie::kMaxFrames)));
    movie.keep_first(std::uint16_t(Movie::kMaxFrames));
  }
  // A side is +1 or -1; anything else plays for the left figure.
  for (std::size_t i = 0; i < movie.size(); ++i)
    if (movie[i].side != 1 && movie[i].side != -1) movie.set_side(i, 1);
}

}  // namespace

void rebuild_frame_buttons(scene::Engine& e, scene::Object* frame_template) {
  for (auto& b : FrameStrip::of(e).buttons)
    if (scene::Object* o = b.get()) e.destroy(o);
  FrameStrip::of(e).button_count = 0;
  FrameStrip::of(e).free_places = std::uint16_t(Movie::kMaxFrames);
  FrameStrip::of(e).buttons.clear();
  add_frame_buttons(e, frame_template);
}

void add_frame_buttons(scene::Engine& e, scene::Object* frame_template) {
  const Movie& movie = Movie::of(e);
  Videoclips::Pos_Cha = CharPos::Check_Pos_Back(movie);
  repair_timeline(e);
  const std::size_t n = movie.size();
  if (n == 0) {
    layout_strip(e, false);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    FrameStrip::of(e).current = std::uint16_t(i);
    std::int8_t side = movie[i].side;
    scene::Color tint = side == -1 ? scene::Color{219, 219, 219, 255} : scene::Color{255, 255, 255, 255};
    std::uint16_t clip = movie[i].clip;
    scene::Object* b = make_frame_button(e, frame_template, std::uint16_t(i), clip, side, clip_label(e, clip), tint);
    if (b) b->set_name("movs" + std::to_string(i));
    FrameStrip::of(e).buttons.push_back(b);
    FrameStrip::of(e).button_count += 1;
    FrameStrip::of(e).free_places -= 1;
  }
  layout_strip(e, true);
}

}  // namespace vantorel::editor
