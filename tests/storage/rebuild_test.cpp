// Entering the editor again with a timeline: the frame buttons are rebuilt from the arrays and
// the kept palette comes back; a timeline that is not what the editor writes is repaired.
#include "editor/frame_strip.h"
#include "support/editor_fixture.h"
#include "support/movie_columns.h"

namespace vantorel::testing {
namespace {

using editor::CharPos;
using editor::SelectBt;

int palette_buttons(scene::Object* root) {
  int n = 0;
  for (auto& c : root->children()) n += c->child_count();
  return n;
}

// What the play hand-over and the player leave behind, then the editor loaded again.
void reenter(EditorApp& app, bool keep_palette) {
  if (keep_palette) app.engine().keep_across_loads(app.palette());
  editor::FrameStrip::of(app.engine()).free_places = editor::Movie::kMaxFrames;
  editor::FrameStrip::of(app.engine()).button_count = 0;
  app.engine().load_scene("SelectMovie");
  app.step(3);
}

TEST(Rebuild, ReturningToTheEditorRebuildsTheStrip) {
  EditorApp app;
  app.add(1, 'R');
  app.add(409, 'L');
  app.press("InputFWin/NoBt1");  // each speech frame opens its window: closed without a text
  app.add(6, 'L');
  app.add(409, 'L');
  app.press("InputFWin/NoBt1");
  Frames movie = EditorApp::frames(app.engine());
  ASSERT_EQ(movie.size(), 5u);
  auto lc = left_xs(app.engine());
  int buttons = palette_buttons(app.palette());
  scene::Object* kept = app.palette();

  reenter(app, true);
  ASSERT_EQ(app.engine().scene_name(), "SelectMovie");
  EXPECT_EQ(EditorApp::frames(app.engine()), movie);
  EXPECT_EQ(left_xs(app.engine()), lc);
  EditorApp::expect_consistent(app.engine(), 5);
  EXPECT_EQ(editor::FrameStrip::of(app.engine()).current, 4);
  for (std::size_t i = 0; i < 5; ++i) {
    scene::Object* b = editor::FrameStrip::of(app.engine()).buttons[i].get();
    EXPECT_EQ(b->name(), "movs" + std::to_string(i));
    EXPECT_FLOAT_EQ(b->local_position().y, 15);
    scene::Color want = sides(app.engine())[i] == -1 ? scene::Color{219, 219, 219, 255} : scene::Color{255, 255, 255, 255};
    EXPECT_EQ(b->get_component<scene::ImageView>()->color, want) << i;
    EXPECT_EQ(b->find("TextFirst")->get_component<scene::TextLabel>()->text,
              catalogue::Videoclips::video_name_En_arr[clips(app.engine())[i]]);
  }
  // The same palette, not a second one.
  EXPECT_EQ(app.palette(), kept);
  EXPECT_EQ(palette_buttons(app.palette()), buttons);
  EXPECT_EQ(app.engine().find("ActBts1"), nullptr);
  EXPECT_EQ(app.palette()->parent(), app.engine().find("Canvas"));
  EXPECT_EQ(app.palette()->sibling_index(), 3);
  EXPECT_FALSE(app.engine().is_kept_across_loads(app.palette()));
  auto d = app.dump();
  EXPECT_EQ(d["SelectBt"]["movnum"], 5);
  EXPECT_EQ(d["SelectBt"]["MaxMovie"], 83);
  EXPECT_EQ(d["SelectBt"]["Oneload_Flg"], true);

  // Adding continues from where the movie ended (apart: a punch brings an approach first), and
  // the kept palette still adds.
  app.add(74, 'L');
  EditorApp::expect_consistent(app.engine(), 7);
  EXPECT_EQ(clips(app.engine()).back(), 74);
  EXPECT_EQ(editor::FrameStrip::of(app.engine()).buttons.back()->name(), "movs6");
}

TEST(Rebuild, LabelsFollowTheCatalogueNotTheStoredNames) {
  EditorApp app;
  app.add(74, 'L');
  change_frame(app.engine(), 0, [](editor::Frame& f) { f.label = "something else"; });
  reenter(app, true);
  EXPECT_EQ(editor::FrameStrip::of(app.engine()).buttons[0]->find("TextFirst")->get_component<scene::TextLabel>()->text,
            catalogue::Videoclips::video_name_En_arr[74]);
  EXPECT_EQ(labels(app.engine())[0], std::optional<std::string>("something else"));
}

// Entering again without the palette carried over (a scene change that skipped the hand-over)
// must not leave the editor without a palette.
TEST(Rebuild, AMissingKeptPaletteIsBuiltAgain) {
  EditorApp app;
  int buttons = palette_buttons(app.palette());
  reenter(app, false);
  ASSERT_NE(app.palette(), nullptr);
  EXPECT_EQ(palette_buttons(app.palette()), buttons);
  EXPECT_EQ(app.palette()->sibling_index(), 3);
  app.add(74, 'L');
  EditorApp::expect_consistent(app.engine(), 1);
}

struct BadTimeline {
  const char* name;
  std::size_t frames;
  int bad_clip_at;      // -1: none
  std::size_t expected;
};

class RepairedTimeline : public ::testing::TestWithParam<BadTimeline> {};

TEST_P(RepairedTimeline, RebuildsAConsistentTimeline) {
  const BadTimeline& bt = GetParam();
  EditorApp app;
  editor::Movie& movie = editor::Movie::of(app.engine());
  for (std::size_t i = 0; i < bt.frames; ++i) {
    editor::Frame f;
    f.clip = std::uint16_t(int(i) == bt.bad_clip_at ? 700 : 74);
    f.side = i % 2 ? -1 : 1;
    f.label = "x";
    movie.append(f);
  }
  reenter(app, true);
  EditorApp::expect_consistent(app.engine(), bt.expected);
  for (auto c : clips(app.engine())) EXPECT_LT(c, 661);
  // And the editor goes on working: the timeline takes frames up to its limit only; a full
  // one has add buttons that cannot be pressed.
  std::string err;
  EXPECT_EQ(app.try_run("add 74 L", err), bt.expected < 88) << err;
  EditorApp::expect_consistent(app.engine(), std::min<std::size_t>(bt.expected + 1, 88));
}

INSTANTIATE_TEST_SUITE_P(Slots, RepairedTimeline,
                         ::testing::Values(BadTimeline{"TooManyFrames", 95, -1, 88},
                                           BadTimeline{"ClipOutsideTheCatalogue", 4, 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantorel::testing
