/*
 * Removes frames from the movie together with their buttons, counts and figure positions. The
 * handlers of DelOneBt take out the frame and adjust the counts, then shrink_and_settle drops the
 * spare button place and sets the figures back to the new last frame, or empties everything
 * through DelAllBt when no frame is left. The strip is laid out again afterwards. An EditStep
 * spans each deletion, so the nested one in delete_all joins the step around it.
 */
#include "editor/del_bt.h"

#include "catalogue/videoclips.h"
#include "editor/char_pos.h"
#include "editor/edit_history.h"
#include "editor/editor_links.h"
#include "editor/figure_positions.h"
#include "editor/frame_strip.h"
#include "editor/movie.h"
#include "editor/piece_sc.h"
#include "editor/select_bt.h"
#include "editor/timeline_strip.h"
#include "scene/engine.h"

namespace vantorel::editor {

using catalogue::Videoclips;

namespace {

template <class T>
void remove_at(std::vector<T>& a, std::uint16_t c) {
  // Removing index 0 from A, B, C leaves B, C and a moved-from last place, which shrink then pops.
  // Calling one without the other leaves the list out of step with the movie.
  if (c >= a.size()) return;
  for (std::size_t i = c; i + 1 < a.size(); ++i) a[i] = std::move(a[i + 1]);
}

template <class T>
void shrink(std::vector<T>& a) {
  if (!a.empty()) a.pop_back();
}

void move_window(scene::Engine& e, const char* name, float y) {
  scene::Object* w = e.find(name);
  if (!w) {
    e.log().write(std::string("DelAllBt: no \"") + name + "\"");
    return;
  }
  w->set_local_position({0, y, w->local_position().z});
}

}  // namespace

// ---------------------------------------------------------------- DelAllBt

void DelAllBt::DeleteWinOpen() { move_window(engine(), "DeleteWin", 0); }
// Closing moves the window away and leaves it in the scene, so opening needs just another move.
void DelAllBt::DeleteWinClose() { move_window(engine(), "DeleteWin", -2300); }
void DelAllBt::DeleteClick() { delete_all(engine()); }

void DelAllBt::delete_all(scene::Engine& engine) {
  EditStep step(engine);
  FrameStrip& strip = FrameStrip::of(engine);
  // The objects are destroyed before the list is cleared, because the list holds the references
  // they are reached by.
  for (auto& b : strip.buttons)
    if (scene::Object* o = b.get()) engine.destroy(o);
  strip.button_count = 0;
  strip.free_places = std::uint16_t(Movie::kMaxFrames);
  strip.buttons.clear();
  Movie::of(engine).clear();
  Videoclips::Pos_Cha.reset();
  FigurePositions::of(engine).left_x = FigurePositions::of(engine).left_y = FigurePositions::of(engine).right_x = FigurePositions::of(engine).right_y = 0;
  layout_strip(engine, false);
}

// ---------------------------------------------------------------- DelOneBt

void DelOneBt::Del_Piece_Arr(std::vector<scene::ObjectRef>& a, std::uint16_t c) { remove_at(a, c); }
void DelOneBt::Del_Ushort_Arr(std::vector<std::uint16_t>& a, std::uint16_t c) { remove_at(a, c); }
void DelOneBt::Del_Sbyte_Arr(std::vector<std::int8_t>& a, std::uint16_t c) { remove_at(a, c); }
void DelOneBt::Del_String_Arr(std::vector<std::optional<std::string>>& a, std::uint16_t c) { remove_at(a, c); }

// After a removal the later buttons sit one index lower, so each PieceSc gets its new index.
// Places without a button are passed over but still count.
void DelOneBt::Set_Piece_VideoCut_Num(scene::Engine& engine) {
  const FrameStrip& strip = FrameStrip::of(engine);
  for (std::size_t i = 0; i < strip.buttons.size(); ++i)
    if (scene::Object* b = strip.buttons[i].get())
      if (auto* p = b->get_component<PieceSc>()) p->video_Cut_Num = std::uint16_t(i);
}

// Expects the movie to be one frame shorter already while the button list still has its old
// length; the pop makes them equal again.
void DelOneBt::shrink_and_settle() {
  shrink(FrameStrip::of(engine()).buttons);
  Movie& movie = Movie::of(engine());
  Videoclips::Pos_Cha = CharPos::Check_Pos_Back(movie);
  // A frame stores the positions after its clip, so the new last frame tells where the figures
  // stand now.
  if (!movie.empty()) {
    FigurePositions::of(engine()).left_x = movie.back().left_x;
    FigurePositions::of(engine()).left_y = movie.back().left_y;
    FigurePositions::of(engine()).right_x = movie.back().right_x;
    FigurePositions::of(engine()).right_y = movie.back().right_y;
  } else {
    scene::Object* m = engine().find("DelAllManager");
    DelAllBt* all = m ? m->get_component<DelAllBt>() : nullptr;
    if (all) {
      all->DeleteClick();
    } else {
      engine().log().write("DelOneBt: no DelAllBt on \"DelAllManager\"; clearing the timeline here");
      DelAllBt::delete_all(engine());
    }
  }
}

void DelOneBt::DeleteOneClick2() {
  Movie& movie = Movie::of(engine());
  if (movie.empty() || FrameStrip::of(engine()).buttons.empty()) return;
  const std::uint16_t c = FrameStrip::of(engine()).current;
  if (c >= FrameStrip::of(engine()).buttons.size()) return;
  EditStep step(engine());
  // Keeps hold of the button, since the shift in Del_Piece_Arr overwrites its place in the list.
  scene::ObjectRef gone = FrameStrip::of(engine()).buttons[c];
  FrameStrip::of(engine()).button_count -= 1;
  FrameStrip::of(engine()).free_places += 1;
  Del_Piece_Arr(FrameStrip::of(engine()).buttons, c);
  if (scene::Object* o = gone.get()) engine().destroy(o);
  // The frame goes; the last button's place goes in shrink_and_settle.
  movie.remove(c);
  shrink_and_settle();
  FrameStrip::of(engine()).current = std::uint16_t(FrameStrip::of(engine()).buttons.size() - 1);
  Set_Piece_VideoCut_Num(engine());
  layout_strip(engine(), false);
  if (auto& preview = links(engine()).preview_current_frame) preview(engine());
}

void DelOneBt::DeleteOneClick() {
  Movie& movie = Movie::of(engine());
  if (movie.empty() || FrameStrip::of(engine()).buttons.empty()) return;
  EditStep step(engine());
  // Removing the last frame moves no other one, so the remaining buttons keep their numbers.
  movie.remove_last();
  if (scene::Object* o = FrameStrip::of(engine()).buttons.back().get()) engine().destroy(o);
  FrameStrip::of(engine()).button_count -= 1;
  FrameStrip::of(engine()).free_places += 1;
  shrink_and_settle();
  layout_strip(engine(), false);
  if (auto& preview = links(engine()).preview_current_frame) preview(engine());
}

}  // namespace vantorel::editor
