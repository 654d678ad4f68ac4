// Adding frames: what one press of an add button appends (distance changes, reactions, row 288,
// sequences, answers to the last attack), the 88-frame limit, the frame buttons and the commands.
#include <map>
#include <set>

#include "editor/figure_positions.h"
#include "editor/frame_strip.h"
#include "editor/palette.h"
#include "editor/pending_press.h"
#include "support/editor_fixture.h"
#include "support/movie_columns.h"

namespace vantorel::testing {
namespace {

using editor::CharPos;
using editor::SelectBt;

struct PressCase {
  const char* name;
  std::vector<std::pair<int, char>> before;  // presses that set the scene
  int row;
  char side;
  Frames appended;
};

class SinglePress : public ::testing::TestWithParam<PressCase> {};

TEST_P(SinglePress, AppendsTheFramesAroundTheAction) {
  const PressCase& pc = GetParam();
  EditorApp app;
  for (auto [r, s] : pc.before) app.add(r, s);
  std::size_t n = clips(app.engine()).size();
  app.add(pc.row, pc.side);
  EXPECT_EQ(EditorApp::since(app.engine(), n), pc.appended) << frames_text(EditorApp::since(app.engine(), n));
  EditorApp::expect_consistent(app.engine(), n + pc.appended.size());
  EXPECT_EQ(editor::FrameStrip::of(app.engine()).current, clips(app.engine()).size() - 1);
  for (std::size_t i = n; i < clips(app.engine()).size(); ++i) {
    EXPECT_EQ(texts(app.engine())[i], std::optional<std::string>(""));
    EXPECT_EQ(positions(app.engine())[i], std::nullopt);
    EXPECT_EQ(labels(app.engine())[i], catalogue::Videoclips::video_name_En_arr[clips(app.engine())[i]]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SinglePress,
    ::testing::Values(
        PressCase{"EmptyPunch", {}, 74, 'L', {{74, 1}}},
        PressCase{"EmptyAttackForTheRightFigure", {}, 1, 'R', {{1, -1}, {336, 1}}},
        PressCase{"GroundBeamOnEmpty", {}, 288, 'L', {{286, 1}, {288, 1}, {289, -1}, {287, 1}}},
        PressCase{"SitSequence", {}, 452, 'L', {{452, 1}, {453, 1}, {454, 1}}},
        PressCase{"SequenceForTheRightFigure", {}, 473, 'R', {{473, -1}, {474, -1}, {475, -1}}},
        PressCase{"SubWeaponSharesItsHit", {}, 569, 'L', {{569, 1}, {535, -1}}},
        PressCase{"SpeechText", {}, 409, 'L', {{409, 1}}},
        // The hit 336 is last: it is no attack, so the generic defence stays.
        PressCase{"DefenceAfterAHit", {{1, 'L'}}, 6, 'R', {{6, -1}}},
        // Figures apart after row 6, last frame no attack: the generic avoid stays.
        PressCase{"AvoidAfterNoAttack", {{6, 'L'}}, 16, 'R', {{16, -1}}},
        // Apart and "Long": no distance change.
        PressCase{"LongWhileApart", {{6, 'L'}}, 1, 'L', {{1, 1}, {336, -1}}},
        // Close but nothing on the timeline: stage 1 is skipped.
        PressCase{"LongOnEmptyTimeline", {}, 5, 'L', {{5, 1}, {297, -1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The answers replace the generic defence or avoid when the last frame is the attack itself;
// the defender is the figure that did not play it, whichever button was pressed.
struct AnswerCase {
  const char* name;
  char attack_side;
  int row;
  char side;
  Frames appended;
  int lr_num_after;
};

class AnswerPress : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerPress, AnswersTheLastAttack) {
  const AnswerCase& ac = GetParam();
  EditorApp app;
  app.add(1, ac.attack_side);
  // Take the hit reaction away so the attack itself is last.
  app.engine().find("DeleteOneButton")->get_component<editor::DelOneBt>()->DeleteOneClick();
  ASSERT_EQ(EditorApp::frames(app.engine()), (Frames{{1, ac.attack_side == 'L' ? 1 : -1}}));
  app.add(ac.row, ac.side);
  EXPECT_EQ(EditorApp::since(app.engine(), 1), ac.appended) << frames_text(EditorApp::since(app.engine(), 1));
  EXPECT_EQ(editor::PendingPress::of(app.engine()).side, ac.lr_num_after);
  EditorApp::expect_consistent(app.engine(), 1 + ac.appended.size());
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerPress,
                         ::testing::Values(AnswerCase{"DefenceRightButton", 'L', 6, 'R', {{335, -1}}, 1},
                                           AnswerCase{"DefenceLeftButton", 'L', 6, 'L', {{335, -1}}, 1},
                                           AnswerCase{"DefenceOfTheRightFigure", 'R', 6, 'R', {{335, 1}}, -1},
                                           AnswerCase{"AvoidRightButton", 'L', 16, 'R', {{334, -1}}, 1},
                                           AnswerCase{"AvoidOfTheRightFigure", 'R', 16, 'L', {{334, 1}}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stage 1 chooses at random: over many seeds every result is one of the variants, and every
// variant turns up.
struct DistanceCase {
  const char* name;
  std::pair<int, char> setup;  // leaves one or more frames and the figures close or apart
  int row;
  char side;
  std::vector<Frames> variants;  // each: the whole appended list
};

class DistanceChange : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceChange, PutsOneOfTheVariantsInFront) {
  const DistanceCase& dc = GetParam();
  std::set<std::size_t> seen;
  for (std::uint64_t seed = 1; seed <= 60 && seen.size() < dc.variants.size(); ++seed) {
    EditorApp app(editor_config("en", seed));
    app.add(dc.setup.first, dc.setup.second);
    std::size_t n = clips(app.engine()).size();
    app.add(dc.row, dc.side);
    Frames got = EditorApp::since(app.engine(), n);
    auto it = std::find(dc.variants.begin(), dc.variants.end(), got);
    ASSERT_NE(it, dc.variants.end()) << "seed " << seed << ": " << frames_text(got);
    seen.insert(std::size_t(it - dc.variants.begin()));
    EditorApp::expect_consistent(app.engine(), n + got.size());
  }
  EXPECT_EQ(seen.size(), dc.variants.size());
}

// Each front list of clips (for `side`), followed by `tail`.
std::vector<Frames> variants(const std::vector<std::vector<int>>& fronts, int side, const Frames& tail) {
  std::vector<Frames> out;
  for (auto& f : fronts) {
    Frames v;
    for (int c : f) v.emplace_back(c, side);
    v.insert(v.end(), tail.begin(), tail.end());
    out.push_back(v);
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Stage1, DistanceChange,
    ::testing::Values(
        // Close (after a punch) and a "Long" attack: move apart first.
        DistanceCase{"CloseLongAttack", {74, 'L'}, 5, 'L',
                     variants({{281, 282}, {527}, {528}, {529}}, 1, {{5, 1}, {297, -1}})},
        // Apart (after row 6) and a "Short" action for the right figure: approach first.
        DistanceCase{"ApartShortForTheRight", {6, 'L'}, 74, 'R',
                     variants({{120}, {524}, {525}, {526}, {634}, {643}}, -1, {{74, -1}})},
        // The longest press: two moving-apart clips and the four frames of row 288.
        DistanceCase{"CloseGroundBeam", {74, 'L'}, 288, 'L',
                     variants({{281, 282}, {527}, {528}, {529}}, 1, {{286, 1}, {288, 1}, {289, -1}, {287, 1}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddFrame, FrameButtonsShowTheFrame) {
  EditorApp app;
  app.add(1, 'R');
  app.add(409, 'L');
  ASSERT_EQ(EditorApp::frames(app.engine()), (Frames{{1, -1}, {336, 1}, {409, 1}}));
  for (std::size_t i = 0; i < 3; ++i) {
    scene::Object* b = editor::FrameStrip::of(app.engine()).buttons[i].get();
    EXPECT_EQ(b->name(), "movs" + std::to_string(i));
    EXPECT_TRUE(b->active_self());
    EXPECT_FLOAT_EQ(b->size().x, 80);
    EXPECT_FLOAT_EQ(b->size().y, 50);
    EXPECT_NE(b->get_component<scene::Button>(), nullptr);
    scene::Object* t = b->find("TextFirst");
    EXPECT_EQ(t->get_component<scene::TextLabel>()->text, catalogue::Videoclips::video_name_En_arr[clips(app.engine())[i]]);
    EXPECT_FLOAT_EQ(t->get_component<scene::TextLabel>()->font_size, 15);
    EXPECT_FLOAT_EQ(t->local_position().y, -55);
  }
  auto tint = [&app](int i) { return editor::FrameStrip::of(app.engine()).buttons[i]->get_component<scene::ImageView>()->color; };
  EXPECT_EQ(tint(0), (scene::Color{221, 221, 221, 255}));  // the right figure's attack
  EXPECT_EQ(tint(1), (scene::Color{255, 255, 255, 255}));  // the hit, played by the left figure
  EXPECT_EQ(tint(2), (scene::Color{255, 255, 255, 255}));
  auto d = app.dump();
  bool found = false;
  for (auto& o : d["objects"])
    if (o["path"] == "Canvas/B_View/B_View_Text/movs0") {
      found = true;
      EXPECT_EQ(o["components"]["PieceSc"], (nlohmann::json{{"video_Cut_Num", 0}, {"video_Clip_Num", 1}, {"video_Clip_LR_Num", -1}}));
    }
  EXPECT_TRUE(found);
}

TEST(AddFrame, TheNewestFrameStaysInViewOnAFullStrip) {
  EditorApp app;
  for (int i = 0; i < 88; ++i) app.add(74, 'L');
  scene::Object* view = app.engine().find("B_View");
  auto& ui = app.engine().ui();
  auto last = ui.screen_quad(*editor::FrameStrip::of(app.engine()).buttons.back().get());
  auto strip = ui.screen_quad(*view);
  float right = last.cx + last.w / 2, strip_right = strip.cx + strip.w / 2;
  EXPECT_LE(right, strip_right + 0.5f);
  EXPECT_GT(right, strip_right - 84);
}

TEST(AddFrame, AFullTimelineTakesNoMoreFrames) {
  EditorApp app;
  app.add(6, 'L');  // apart from here on
  for (int i = 0; i < 86; ++i) app.add(6, 'L');
  ASSERT_EQ(clips(app.engine()).size(), 87u);
  ASSERT_EQ(editor::FigurePositions::of(app.engine()).left_x, -2);
  // One place left: the attack goes in without its hit.
  app.add(1, 'L');
  EXPECT_EQ(EditorApp::since(app.engine(), 87), (Frames{{1, 1}}));
  EXPECT_EQ(editor::FrameStrip::of(app.engine()).free_places, 0);
  EditorApp::expect_consistent(app.engine(), 88);
  // Full: the add buttons cannot be pressed any more, so nothing goes in and the side stays.
  for (auto [line, says] : {std::pair{"add 74 R", "the right add button of row 74 is disabled"},
                            std::pair{"add 409 L", "the left add button of row 409 is disabled"}}) {
    std::string err;
    EXPECT_FALSE(app.try_run(line, err)) << line;
    EXPECT_NE(err.find(says), std::string::npos) << line << ": " << err;
  }
  EXPECT_EQ(editor::PendingPress::of(app.engine()).side, 1);
  EditorApp::expect_consistent(app.engine(), 88);
  EXPECT_EQ(editor::FrameStrip::of(app.engine()).current, 87);
  scene::Object* w = app.object("InputFWin");
  ASSERT_NE(w, nullptr) << "the editor has no speech text window";
  EXPECT_NE(w->local_position().y, 0) << "no frame takes the text";
}

TEST(AddFrame, SpeechTextRowOpensTheTextWindow) {
  EditorApp app;
  scene::Object* w = app.object("InputFWin");
  ASSERT_NE(w, nullptr) << "the editor has no speech text window";
  app.add(409, 'L');
  EXPECT_FLOAT_EQ(w->local_position().x, 0);
  EXPECT_FLOAT_EQ(w->local_position().y, 0);
}

TEST(EditorCommands, RefuseWhatThePaletteDoesNotHave) {
  EditorApp app;
  struct Bad {
    const char* line;
    const char* says;
  } cases[] = {{"add 409 R", "no right add button"},
               {"add 120 L", "no action button for row 120"},
               {"add 9999 L", "add needs a catalogue row from 0 to 660"},
               {"add 74", "add needs"},
               {"add 74 X", "add needs"},
               {"frame 0", "no frame 0"},
               {"frame x", "frame needs"}};
  for (auto& c : cases) {
    std::string err;
    EXPECT_FALSE(app.try_run(c.line, err)) << c.line;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.line << ": " << err;
  }
  EditorApp::expect_consistent(app.engine(), 0);
  app.add(74, 'L');
  std::string err;
  EXPECT_FALSE(app.try_run("frame 1", err));
  EXPECT_NE(err.find("the timeline has 1 frames"), std::string::npos) << err;
}

TEST(EditorCommands, AddOpensTheRowsTab) {
  EditorApp app;
  app.add(1, 'L');  // a "Long" row while tab 1 is shown
  EXPECT_EQ(EditorApp::frames(app.engine()), (Frames{{1, 1}, {336, -1}}));
  EXPECT_TRUE(editor::Palette::of(app.engine()).tabs[1]->active_self());
  EXPECT_FALSE(editor::Palette::of(app.engine()).tabs[0]->active_self());
}

// Long names under the timeline: words stay whole, a label keeps to its box and two lines, and
// the gap between two labels stays empty.
TEST(AddFrame, FrameLabelsKeepToTheirBoxesInBothLanguages) {
  for (const char* lang : {"en", "ja"}) {
    SCOPED_TRACE(lang);
    EditorApp app(editor_config(lang));
    for (auto [row, side] : std::vector<std::pair<int, char>>{{572, 'L'}, {544, 'R'}, {558, 'L'}, {593, 'R'}, {0, 'R'}})
      app.add(row, side);
    app.step();
    scene::Renderer* r = app.engine().renderer();
    ASSERT_NE(r, nullptr);
    app.app().render();
    const scene::Image shot = r->read_pixels();
    for (const auto& ref : editor::FrameStrip::of(app.engine()).buttons) {
      scene::Object* t = ref->find("TextFirst");
      auto* label = t->get_component<scene::TextLabel>();
      const scene::DrawQuad q = app.engine().ui().screen_quad(*t);
      EXPECT_FLOAT_EQ(q.w, 80) << label->text;
      const scene::Vec2 size = r->measure_text(label->text, label->style(), q.w);
      const float one_line = r->measure_text("A", label->style(), 0).y;
      EXPECT_LE(size.x, q.w) << label->text;
      EXPECT_LE(size.y, 2 * one_line) << label->text;
      // The four pixels right of the box, where the next label begins, show only the strip.
      const int x0 = int(q.cx + q.w / 2) + 1, y0 = int(q.cy - q.h / 2);
      const std::uint32_t strip = shot.at(x0, y0) & 0xFFFFFFu;
      for (int y = y0; y < y0 + int(2 * one_line) && y < shot.height(); ++y)
        for (int x = x0; x < x0 + 3; ++x)
          ASSERT_EQ(shot.at(x, y) & 0xFFFFFFu, strip) << label->text << " reaches past its box at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace vantorel::testing
