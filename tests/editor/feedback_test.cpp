// What the editor shows a person about the timeline: the outlined frame that "Delete one" will
// remove, and a full timeline (add buttons that cannot be pressed, a notice that says so).
#include <array>

#include "editor/frame_strip.h"
#include "editor/palette.h"
#include "support/editor_fixture.h"
#include "support/movie_columns.h"
#include "support/screen_pixels.h"

namespace vantorel::testing {
namespace {

using editor::SelectBt;

constexpr Rgb kOutline{255, 150, 0};
constexpr Rgb kLeftFrame{255, 255, 255}, kRightFrame{221, 221, 221}, kRebuiltRightFrame{219, 219, 219};

// A point on the top edge of frame button i, where its outline is drawn.
scene::Vec2 top_edge(EditorApp& app, std::size_t i) {
  scene::DrawQuad q = app.engine().ui().screen_quad(*editor::FrameStrip::of(app.engine()).buttons[i].get());
  return {q.cx, q.cy - q.h / 2 + 2};
}

// Plays the movie for a moment and ends it with Escape.
void play_and_return(EditorApp& app) {
  app.press("PlayButton");
  ASSERT_EQ(app.engine().scene_name(), "PlayMovie");
  app.step(30);
  scene::InputEvent esc;
  esc.type = scene::InputEvent::Type::Key;
  esc.key = "Escape";
  app.engine().step({esc});
  for (int i = 0; i < 10 && app.engine().scene_name() != "SelectMovie"; ++i) app.step();
  ASSERT_EQ(app.engine().scene_name(), "SelectMovie");
  app.step(3);
}

// Every frame button as the screen shows it: only the current one outlined, its name in the
// outline's colour; the others in their side's tint.
void expect_marked(EditorApp& app, int current, const char* when, bool rebuilt = false) {
  SCOPED_TRACE(when);
  scene::Image shot = screen(app);
  for (std::size_t i = 0; i < editor::FrameStrip::of(app.engine()).buttons.size(); ++i) {
    scene::Object* b = editor::FrameStrip::of(app.engine()).buttons[i].get();
    ASSERT_NE(b, nullptr);
    scene::Vec2 p = top_edge(app, i);
    Rgb side = sides(app.engine())[i] == -1 ? (rebuilt ? kRebuiltRightFrame : kRightFrame) : kLeftFrame;
    EXPECT_TRUE(looks_like(shot, int(p.x), int(p.y), int(i) == current ? kOutline : side, 2)) << "frame " << i;
    auto* label = b->find("TextFirst")->get_component<scene::TextLabel>();
    EXPECT_EQ(label->color, int(i) == current ? (scene::Color{255, 190, 60, 255}) : (scene::Color{236, 238, 242, 255}))
        << "name under frame " << i;
  }
}

TEST(CurrentFrameMark, OutlinesTheFrameDeleteOneRemovesAndFollowsIt) {
  EditorApp app;
  app.add(74, 'L');
  app.add(74, 'R');
  app.add(74, 'L');
  app.add(74, 'R');
  ASSERT_EQ(EditorApp::frames(app.engine()), (Frames{{74, 1}, {74, -1}, {74, 1}, {74, -1}}));
  expect_marked(app, 3, "the newest frame after adding");

  app.run("frame 1");
  app.step(2);
  app.press("Preview");
  app.step();
  EXPECT_EQ(editor::FrameStrip::of(app.engine()).current, 1);
  expect_marked(app, 1, "after the preview of frame 1 closed");

  app.press("DeleteOneButton");
  ASSERT_EQ(EditorApp::frames(app.engine()), (Frames{{74, 1}, {74, 1}, {74, -1}}));
  expect_marked(app, 2, "the new last frame after Delete one");

  app.run("frame 0");
  app.step(2);
  app.press("Preview");
  app.step();
  app.add(74, 'R');
  expect_marked(app, 3, "a new frame becomes the current one");

  play_and_return(app);
  EXPECT_EQ(editor::FrameStrip::of(app.engine()).current, 3);
  expect_marked(app, 3, "rebuilt on the return from the player", true);

  // Deleting the last frame with the last-frame operation leaves no frame for "Delete one".
  app.engine().find("DeleteOneButton")->get_component<editor::DelOneBt>()->DeleteOneClick();
  expect_marked(app, -1, "the current frame was deleted as the last one", true);

  app.press("DeleteButton");
  app.press("DeleteWin/YesBt1");  // deletes and closes the window
  app.add(74, 'L');
  expect_marked(app, 0, "the first frame of a new timeline");
}

// The palette's four tabs.
std::array<scene::ObjectRef*, 4> tabs_of(EditorApp& app) {
  auto& tabs = editor::Palette::of(app.engine()).tabs;
  return {&tabs[0], &tabs[1], &tabs[2], &tabs[3]};
}

// A left add button that the palette shows whole: the first one of the tab that is open.
scene::Object* shown_left_add(EditorApp& app) {
  auto& ui = app.engine().ui();
  scene::DrawQuad view = ui.screen_quad(*app.palette());
  for (auto* tab : tabs_of(app)) {
    scene::Object* t = tab->get();
    if (!t || !t->active_self()) continue;
    for (auto& action : t->children()) {
      scene::DrawQuad q = ui.screen_quad(*action->find("L-Act"));
      if (q.cy - q.h / 2 >= view.cy - view.h / 2 && q.cy + q.h / 2 <= view.cy + view.h / 2) return action->find("L-Act");
    }
  }
  ADD_FAILURE() << "no add button on screen";
  return nullptr;
}

bool add_button_pressable(EditorApp& app, int row, const char* side) {
  for (auto* tab : tabs_of(app))
    for (auto& b : tab->get()->children())
      if (b->get_component<editor::ActBt>()->arr_num == row) return b->find(side)->get_component<scene::Button>()->interactable;
  ADD_FAILURE() << "no action button for row " << row;
  return false;
}

struct FullCase {
  const char* lang;
  const char* notice;
};

void PrintTo(const FullCase& c, std::ostream* os) { *os << c.lang; }

class FullTimeline : public ::testing::TestWithParam<FullCase> {};

TEST_P(FullTimeline, AddButtonsTurnDisabledAndANoticeSaysSo) {
  const FullCase& c = GetParam();
  EditorApp app(editor_config(c.lang));
  // Looked up each time: the editor scene is loaded anew on the return from the player.
  auto notice = [&] { return app.object("FullNotice"); };
  ASSERT_NE(notice(), nullptr);
  EXPECT_EQ(notice()->find("FullNoticeTxt")->get_component<scene::TextLabel>()->text, c.notice);
  const Rgb kEnabled{66, 120, 220}, kDisabled{152, 173, 213}, kCanvas{236, 239, 244}, kNotice{184, 60, 53};
  // A point inside the notice, left of its text.
  const int notice_x = 172, notice_y = 576;

  auto expect_open = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_FLOAT_EQ(notice()->local_position().y, -1216) << "the notice is off screen";
    scene::Image shot = screen(app);
    EXPECT_TRUE(looks_like(shot, notice_x, notice_y, kCanvas));
    scene::DrawQuad q = app.engine().ui().screen_quad(*shown_left_add(app));
    EXPECT_TRUE(looks_like(shot, int(q.cx), int(q.cy - q.h / 2 + 3), kEnabled));
    for (int row : {74, 1, 213}) EXPECT_TRUE(add_button_pressable(app, row, "L-Act")) << row;
  };
  auto expect_full = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(editor::Movie::of(app.engine()).size(), 88u);
    EXPECT_FLOAT_EQ(notice()->local_position().x, -275);
    EXPECT_FLOAT_EQ(notice()->local_position().y, -216);
    scene::Image shot = screen(app);
    EXPECT_TRUE(looks_like(shot, notice_x, notice_y, kNotice));
    scene::DrawQuad q = app.engine().ui().screen_quad(*shown_left_add(app));
    EXPECT_TRUE(looks_like(shot, int(q.cx), int(q.cy - q.h / 2 + 3), kDisabled)) << "the add button looks disabled";
    for (int row : {74, 1, 213}) EXPECT_FALSE(add_button_pressable(app, row, "L-Act")) << row;
    EXPECT_FALSE(add_button_pressable(app, 74, "R-Act"));
    std::string err;
    EXPECT_FALSE(app.try_run("add 74 L", err));
    EXPECT_EQ(editor::Movie::of(app.engine()).size(), 88u);
    EXPECT_EQ(app.object("FrameCount")->get_component<scene::TextLabel>()->text, "88 / 88");
  };

  for (int i = 0; i < 87; ++i) app.add(74, 'L');
  expect_open("87 frames");
  app.add(74, 'L');
  expect_full("88 frames");

  app.press("DeleteOneButton");
  EXPECT_EQ(editor::Movie::of(app.engine()).size(), 87u);
  expect_open("a frame deleted");
  app.add(74, 'R');
  expect_full("full again");

  play_and_return(app);
  expect_full("back from the player");
}

INSTANTIATE_TEST_SUITE_P(Languages, FullTimeline,
                         ::testing::Values(FullCase{"en", "The timeline is full: delete a frame to add more"},
                                           FullCase{"ja", "コマがいっぱいです。削除すると追加できます"}),
                         [](const auto& info) { return std::string(info.param.lang); });

}  // namespace
}  // namespace vantorel::testing
