#include "storage/working_copy.h"

#include <memory>
#include <string>
#include <utility>

#include "editor/char_pos.h"
#include "editor/edit_history.h"
#include "editor/figure_positions.h"
#include "editor/movie.h"
#include "editor/select_bt.h"
#include "scene/engine.h"
#include "scene/preferences.h"
#include "settings/bg_color.h"
#include "storage/slots.h"
#include "storage/window_title.h"

namespace vantorel::storage {

using editor::CharPos;
using editor::Movie;
using editor::SelectBt;

namespace {

// Per engine: which slot the movie came from or went to, and what that slot holds.
struct SlotRecord {
  std::optional<int> slot;
  Movie held;
  bool opened = false;  // the working copy was read into the editor
  bool off = false;     // a tool's run: the working copy is neither read nor written
  // What the working copy holds now, so that a change that is none writes nothing.
  std::optional<std::pair<Movie, Background>> written;
  std::optional<std::string> written_file;  // and its own music file
};

Background background_now() { return {settings::BgColor::Bgcolor_Num, int(SelectBt::Bg_img_Num)}; }

SlotRecord& record(scene::Engine& e) {
  if (auto* r = e.service<SlotRecord>()) return *r;
  return e.set_service(std::make_shared<SlotRecord>());
}

void write_working_copy(scene::Engine& e) {
  SlotRecord& r = record(e);
  if (!e.preferences() || r.off) return;
  const Movie& m = Movie::of(e);
  const Background bg = background_now();
  if (r.written && r.written->first == m && r.written->second == bg && r.written_file == SelectBt::BgmFile) return;
  // An empty timeline over a working copy that holds no frames either: the next start is fresh
  // both ways (the music and background of an empty working copy are not read back).
  if (m.empty() && r.written && r.written->first.empty()) return;
  if (!write(e, *e.preferences(), kWorkingCopySlot, m, bg, SelectBt::BgmFile)) {
    e.log().write("SaveSystem: the working copy could not be written; the last edit is kept only until the app closes");
    r.written.reset();
    return;
  }
  r.written = std::make_pair(m, bg);
  r.written_file = SelectBt::BgmFile;
}

// The first entry into the editor: the working copy becomes the movie, and the slot it equals
// (if any) is where it came from.
void open_working_copy(scene::Engine& e) {
  SlotRecord& r = record(e);
  if (r.opened || r.off) return;
  r.opened = true;
  Movie& movie = Movie::of(e);
  std::optional<Movie> m = e.preferences() ? read(e, *e.preferences(), kWorkingCopySlot) : std::nullopt;
  if (m && !m->empty()) {
    movie.replace(std::move(*m));
    // The next frame continues from where the last one left the figures.
    editor::FigurePositions::of(e).left_x = movie.back().left_x;
    editor::FigurePositions::of(e).left_y = movie.back().left_y;
    editor::FigurePositions::of(e).right_x = movie.back().right_x;
    editor::FigurePositions::of(e).right_y = movie.back().right_y;
    // The background goes with it; the editor's start applies it. Values the app never writes
    // leave the background as it is.
    if (scene::Preferences* p = e.preferences()) {
      const std::string color_key = bg_color_key(kWorkingCopySlot);
      const std::string picture_key = bg_picture_key(kWorkingCopySlot);
      const std::int32_t color = p->get_int(color_key, 0), picture = p->get_int(picture_key, 0);
      if (p->has(color_key) && (color == -1 || (color >= 1 && color <= 8)))
        settings::BgColor::Bgcolor_Num = std::int8_t(color);
      if (p->has(picture_key) && picture >= 0 && picture <= 6) SelectBt::Bg_img_Num = std::uint8_t(picture);
      const std::string file_key = music_file_key(kWorkingCopySlot);
      if (p->has(file_key) && !p->get_string(file_key).empty()) SelectBt::BgmFile = p->get_string(file_key);
    }
    e.log().write("SaveSystem: opened the working copy (" + std::to_string(movie.size()) + " frames)");
  }
  r.written = std::make_pair(movie, background_now());
  r.written_file = SelectBt::BgmFile;
  const Movie now = movie.as_stored();
  for (int slot = 1; slot <= 3 && !now.empty() && e.preferences(); ++slot)
    if (std::optional<Movie> held = read(e, *e.preferences(), slot); held && *held == now) {
      r.slot = slot;
      r.held = std::move(*held);
      break;
    }
}

}  // namespace

void leave_working_copy_alone(scene::Engine& engine) { record(engine).off = true; }

void remember_slot(scene::Engine& engine, int slot) {
  SlotRecord& r = record(engine);
  r.slot = slot;
  r.held = Movie::of(engine).as_stored();
  engine.platform().set_window_title(window_title(engine));
}

std::optional<int> slot_holding_movie(scene::Engine& engine) {
  const SlotRecord& r = record(engine);
  if (r.slot && r.held == Movie::of(engine).as_stored()) return r.slot;
  return std::nullopt;
}

void follow_edits(scene::Engine& engine) {
  editor::EditHistory::of(engine).changed.subscribe([](scene::Engine& e) {
    write_working_copy(e);
    e.platform().set_window_title(window_title(e));
  });
  engine.scene_loaded.subscribe([&engine](const std::string& name) {
    if (name != "SelectMovie") return;
    open_working_copy(engine);
    engine.platform().set_window_title(window_title(engine));
  });
}

}  // namespace vantorel::storage
