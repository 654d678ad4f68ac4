#pragma once
// The editor scene in a headless app, after its first frame (palette built), with short ways to
// read the movie.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalogue/videoclips.h"
#include "editor/act_bt.h"
#include "editor/char_pos.h"
#include "editor/del_bt.h"
#include "editor/figure_positions.h"
#include "editor/frame_strip.h"
#include "editor/movie.h"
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

  // The clip and side of each frame of `engine`'s movie.
  static Frames frames(scene::Engine& engine) {
    Frames f;
    for (const editor::Frame& fr : editor::Movie::of(engine).frames()) f.emplace_back(fr.clip, fr.side);
    return f;
  }
  // Frames appended since `before` frames.
  static Frames since(scene::Engine& engine, std::size_t before) {
    Frames f = frames(engine);
    return Frames(f.begin() + long(std::min(before, f.size())), f.end());
  }
  void add(int row, char side) { run("add " + std::to_string(row) + " " + side); }

  // The movie, the button list and the counters agree with `n` frames.
  static void expect_consistent(scene::Engine& engine, std::size_t n) {
    using editor::SelectBt;
    const editor::Movie& movie = editor::Movie::of(engine);
    EXPECT_EQ(movie.size(), n);
    EXPECT_EQ(editor::FrameStrip::of(engine).buttons.size(), n);
    EXPECT_EQ(editor::FrameStrip::of(engine).button_count, n);
    EXPECT_EQ(editor::FrameStrip::of(engine).free_places, editor::Movie::kMaxFrames - n);
    for (std::size_t i = 0; i < editor::FrameStrip::of(engine).buttons.size(); ++i) {
      scene::Object* b = editor::FrameStrip::of(engine).buttons[i].get();
      ASSERT_NE(b, nullptr) << "frame " << i << " has no button";
      auto* p = b->get_component<editor::PieceSc>();
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->video_Cut_Num, i);
      ASSERT_LT(i, movie.size());
      EXPECT_EQ(p->video_Clip_Num, movie[i].clip);
      EXPECT_EQ(p->video_Clip_LR_Num, movie[i].side);
      EXPECT_EQ(b->parent() ? b->parent()->name() : "", "B_View_Text");
      EXPECT_FLOAT_EQ(b->local_position().x, 40 + 84 * float(i));
    }
  }

  // Sets the figures' current positions, as frames before would have left them.
  void place(int lc_x, int rc_x) {
    editor::FigurePositions::of(engine()).left_x = std::int8_t(lc_x);
    editor::FigurePositions::of(engine()).right_x = std::int8_t(rc_x);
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
