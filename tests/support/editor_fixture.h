/*
 * Starts the app straight in the SelectMovie scene and reads the timeline from the static arrays
 * of SelectBt and CharPos, which run in parallel with one entry per frame. A test adds frames with
 * add, reads them back as clip and side pairs, and checks with expect_consistent that arrays,
 * buttons and counters still agree. The arrays are static, so the static helpers here see
 * process-wide state, not that of one fixture.
 */
#pragma once
// The editor scene in a headless app, after its first frame (palette built), with short ways to
// read the timeline.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalogue/videoclips.h"
#include "editor/act_bt.h"
#include "editor/char_pos.h"
#include "editor/del_bt.h"
#include "editor/piece_sc.h"
#include "editor/select_bt.h"
#include "scene/engine.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"
#include "support/app_fixture.h"

namespace vantorel::testing {

using Frame = std::pair<int, int>;  // clip, side
using Frames = std::vector<Frame>;

inline AppFixture::Config editor_config(std::string lang = "en", std::uint64_t seed = 1) {
  AppFixture::Config c;
  c.lang = std::move(lang);
  c.seed = seed;
  c.first_scene = "SelectMovie";
  return c;
}

class EditorApp : public AppFixture {
 public:
  explicit EditorApp(Config c = editor_config()) : AppFixture(std::move(c)) { step(2); }

  static Frames frames() {
    Frames f;
    // Num_Arr sets the count, so LR_arr must be at least as long.
    for (std::size_t i = 0; i < editor::SelectBt::Num_Arr.size(); ++i)
      f.emplace_back(editor::SelectBt::Num_Arr[i], editor::SelectBt::LR_arr[i]);
    return f;
  }
  // Frames appended since `before` frames.
  static Frames since(std::size_t before) {
    Frames f = frames();
    // The clamp keeps the start inside the list: of 3 frames, a before of 1 leaves the last two
    // and a before of 5 leaves none.
    return Frames(f.begin() + long(std::min(before, f.size())), f.end());
  }
  void add(int row, char side) { run("add " + std::to_string(row) + " " + side); }

  // Every parallel array, the button list and the counters agree with `n` frames.
  static void expect_consistent(std::size_t n) {
    using editor::CharPos;
    using editor::SelectBt;
    EXPECT_EQ(SelectBt::Num_Arr.size(), n);
    for (std::size_t s : {SelectBt::LR_arr.size(), SelectBt::Cname_arr.size(), SelectBt::Input_Text_arr.size(),
                          SelectBt::Chara_Pos_arr.size(), SelectBt::Sc_X_arr.size(), CharPos::Lc_X_arr.size(),
                          CharPos::Lc_Y_arr.size(), CharPos::Rc_X_arr.size(), CharPos::Rc_Y_arr.size(),
                          SelectBt::DeleteMovs.size()})
      EXPECT_EQ(s, n);
    EXPECT_EQ(SelectBt::movnum, n);
    // MaxMovie counts down as movnum counts up, so their sum stays at MaxMovieReset.
    EXPECT_EQ(SelectBt::MaxMovie, SelectBt::MaxMovieReset - n);
    for (std::size_t i = 0; i < SelectBt::DeleteMovs.size(); ++i) {
      scene::Object* b = SelectBt::DeleteMovs[i].get();
      // A fatal check, since the button is dereferenced next; it ends this helper but not the test
      // that called it.
      ASSERT_NE(b, nullptr) << "frame " << i << " has no button";
      auto* p = b->get_component<editor::PieceSc>();
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->video_Cut_Num, i);
      EXPECT_EQ(p->video_Clip_Num, SelectBt::Num_Arr[i]);
      EXPECT_EQ(p->video_Clip_LR_Num, SelectBt::LR_arr[i]);
      EXPECT_EQ(b->parent() ? b->parent()->name() : "", "B_View_Text");
      // Buttons stand 84 apart from 40 on: frames 0, 1 and 2 are at 40, 124 and 208.
      EXPECT_FLOAT_EQ(b->local_position().x, 40 + 84 * float(i));
    }
  }

  // Sets the figures' current positions, as frames before would have left them.
  static void place(int lc_x, int rc_x) {
    // The positions are stored in 8 bits, so pass values from -128 to 127.
    editor::CharPos::Lc_X = std::int8_t(lc_x);
    editor::CharPos::Rc_X = std::int8_t(rc_x);
  }

  scene::Object* palette() { return engine().find("ActBts1_A"); }
};

// Makes frames readable in a failure message: clip 12 with a positive side gives "(12,+1) ", and a
// side of zero or below prints as -1.
inline std::string frames_text(const Frames& f) {
  std::string s;
  for (auto& [c, v] : f) s += "(" + std::to_string(c) + (v > 0 ? ",+1) " : ",-1) ");
  return s;
}

}  // namespace vantorel::testing
