// The clip preview of the newest frame and the frame preview with its banner.
#include <gtest/gtest.h>

#include "catalogue/videoclips.h"
#include "editor/frame_strip.h"
#include "editor/select_bt.h"
#include "scene/audio_mixer.h"
#include "scene/banner_sdk.h"
#include "scene/invoke.h"
#include "scene/video_player.h"
#include "scene/widgets.h"
#include "support/app_fixture.h"
#include "support/editor_fixture.h"
#include "support/movie_columns.h"
#include "support/screen_pixels.h"

namespace vantorel::testing {
namespace {

constexpr int kInputTextRow = 409;
constexpr int kLinesRow = 213;

class Previews : public ::testing::Test {
 protected:
  void SetUp() override {
    f.step(2);
    f.press("StartBut");
    f.step(3);
    ASSERT_EQ(f.engine().scene_name(), "SelectMovie");
    ASSERT_EQ(catalogue::Videoclips::video_acttype_arr[kInputTextRow], "Input_Text");
    ASSERT_EQ(catalogue::Videoclips::video_acttype_arr[kLinesRow], "Lines");
  }
  scene::Object& area() { return *f.engine().find_with_tag("VideoPre1"); }
  scene::VideoPlayer& area_player() { return *area().get_component<scene::VideoPlayer>(); }
  scene::Object* preview() { return f.engine().find("Preview"); }
  scene::BannerSdk& banner() { return *scene::BannerSdk::of(f.engine()); }
  void add(int row, char side) {
    f.run("add " + std::to_string(row) + " " + side);
    f.step(3);
  }
  // The picture on screen at the top centre, where the banner strip goes: dark when it is up.
  bool banner_drawn() {
    f.app().render();
    std::uint32_t px = f.app().backend().renderer().read_pixels().at(640, 40);
    int r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
    return r + g + b < 150;
  }
  AppFixture f;
};

// The newest frame is back in its preview after the movie has played and after a restart
// that opened the working copy, not a blank stage until the next add.
TEST_F(Previews, TheNewestFrameShowsAgainAfterTheMovieAndAfterARestart) {
  add(0, 'L');
  add(1, 'R');
  const std::string newest = *catalogue::Videoclips::video_filename_arr[clips(f.engine()).back()];
  f.press("PlayButton");
  for (int i = 0; i < 200 && f.engine().scene_name() != "PlayMovie"; ++i) f.step();
  ASSERT_EQ(f.engine().scene_name(), "PlayMovie");
  for (int i = 0; i < 60 * 60 && f.engine().scene_name() != "SelectMovie"; ++i) f.step();
  ASSERT_EQ(f.engine().scene_name(), "SelectMovie");
  f.step(3);
  ASSERT_TRUE(area_player().clip()) << "after the movie";
  EXPECT_EQ(area_player().clip()->name(), newest);
  EXPECT_EQ(f.engine().mixer().voice_count(), 0u) << "shown again, but not heard: nobody asked for it";

  AppFixture::Config c;
  c.data_dir = f.data_dir();
  AppFixture again(c);
  again.step(2);
  again.press("StartBut");
  again.step(4);
  auto* player = again.engine().find_with_tag("VideoPre1")->get_component<scene::VideoPlayer>();
  ASSERT_TRUE(player->clip()) << "after a restart";
  EXPECT_EQ(player->clip()->name(), newest);
}

TEST_F(Previews, ClipPreviewShowsTheNewestFrameForItsSide) {
  add(0, 'L');
  EXPECT_FLOAT_EQ(area().scale().x, 1);
  EXPECT_TRUE(area_player().is_playing());
  ASSERT_TRUE(area_player().clip());
  EXPECT_EQ(area_player().clip()->name(), *catalogue::Videoclips::video_filename_arr[clips(f.engine()).back()]);
  add(0, 'R');
  EXPECT_FLOAT_EQ(area().scale().x, sides(f.engine()).back());
  // Ready-made speech is never mirrored, even where the frame's side says so.
  change_frame(f.engine(), editor::Movie::of(f.engine()).size() - 1, [](editor::Frame& fr) {
    fr.side = -1;
    fr.clip = kLinesRow;
  });
  scene::call_method(f.engine(), "PreMManager", "PreviewMain", "VideoPreClick");
  f.step(2);
  EXPECT_FLOAT_EQ(area().scale().x, 1);
  // Shifted by the newest frame's stage offset, 100 canvas units a step (offsets set as a loaded
  // slot may hold them).
  change_frame(f.engine(), editor::Movie::of(f.engine()).size() - 1, [](editor::Frame& fr) { fr.clip = 0; });
  for (auto [offset, x] : {std::pair{-1, -100.0f}, std::pair{1, 100.0f}, std::pair{0, 0.0f}}) {
    change_frame(f.engine(), editor::Movie::of(f.engine()).size() - 1,
                 [offset](editor::Frame& fr) { fr.stage_offset = std::int8_t(offset); });
    scene::call_method(f.engine(), "PreMManager", "PreviewMain", "VideoPreClick");
    f.step(2);
    EXPECT_FLOAT_EQ(area().local_position().x, x) << "offset " << offset;
  }
  auto* target = area().get_component<scene::ImageView>()->texture.get();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->width(), 320);
  EXPECT_EQ(target->height(), 180);
}

TEST_F(Previews, ClipPreviewPlaysOnceAndBlanksForAnEmptyTimeline) {
  add(0, 'L');
  f.wait(area_player().frame_count() / area_player().frame_rate() + 0.5);
  EXPECT_FALSE(area_player().is_playing());
  auto before = area().get_component<scene::ImageView>()->texture;
  f.run("frame 0");
  f.step(2);
  f.press("Preview");
  f.step();
  f.press("DeleteOneButton");
  f.step(3);
  ASSERT_EQ(editor::Movie::of(f.engine()).size(), 0u);
  EXPECT_NE(area().get_component<scene::ImageView>()->texture, before);
  EXPECT_FALSE(area_player().clip());
}

TEST_F(Previews, ClipPreviewWithoutItsAreaOnlyLogs) {
  scene::call_method(f.engine(), "PreMManager", "PreviewMain", "Preview_G1_Destroy");
  scene::call_method(f.engine(), "PreMManager", "PreviewMain", "VideoPreClick");
  auto lines = f.engine().log().recent();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Preview_G1 = null "), lines.end());
}

TEST_F(Previews, FramePreviewOpensOnceAndClosingMakesItCurrent) {
  for (int i = 0; i < 6; ++i) add(0, i % 2 ? 'R' : 'L');
  std::size_t n = editor::Movie::of(f.engine()).size();
  ASSERT_GE(n, 6u);
  f.run("frame 5");
  f.step(2);
  ASSERT_NE(preview(), nullptr);
  EXPECT_EQ(preview()->parent(), f.engine().find("Canvas"));
  EXPECT_EQ(preview()->sibling_index(), preview()->parent()->child_count() - 1);
  EXPECT_EQ(preview()->size(), (scene::Vec2{1280, 720}));
  EXPECT_FLOAT_EQ(preview()->scale().x, sides(f.engine())[5]);
  auto* player = preview()->get_component<scene::VideoPlayer>();
  EXPECT_TRUE(player->is_playing());
  EXPECT_TRUE(player->is_looping);

  // While it is open it covers the strip: another frame button cannot be pressed.
  scene::Object* first = preview();
  std::string error;
  EXPECT_FALSE(f.try_run("frame 2", error));
  EXPECT_NE(error.find("the button of frame 2 is covered by Canvas/Preview"), std::string::npos) << error;
  f.step(2);
  EXPECT_EQ(preview(), first);
  // It loops until pressed.
  f.wait(5);
  ASSERT_NE(preview(), nullptr);
  EXPECT_TRUE(player->is_playing());

  f.press("Preview");
  f.step();
  EXPECT_EQ(preview(), nullptr);
  EXPECT_EQ(editor::FrameStrip::of(f.engine()).current, 5);
  EXPECT_FALSE(banner().banner_visible());
}

TEST_F(Previews, FramePreviewShowsTheFramesSpeech) {
  add(kInputTextRow, 'L');
  f.run("type やあ！");
  f.press("InputFWin/YesBt1");
  f.step();
  std::size_t last = editor::Movie::of(f.engine()).size() - 1;
  f.run("frame " + std::to_string(last));
  f.step(2);
  ASSERT_NE(preview(), nullptr);
  scene::Object* text = preview()->find("InputText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->get_component<scene::TextLabel>()->text, "やあ！");
}

TEST_F(Previews, BannerShowsWhilePreviewingAndStaysHiddenAfterAnEarlyClose) {
  add(0, 'L');
  add(0, 'R');
  // Closed before the banner has loaded: nothing on screen, also after the late checks.
  f.run("frame 0");
  f.step(2);
  f.press("Preview");
  f.step();
  f.wait(0.6);
  EXPECT_TRUE(banner().banner_loaded());
  EXPECT_FALSE(banner().banner_visible());
  f.wait(1.0);
  EXPECT_FALSE(banner().banner_visible());
  EXPECT_FALSE(banner_drawn());

  // A second preview clears the wish to hide: its banner stays until it closes.
  f.run("frame 1");
  f.step(2);
  f.wait(2.0);
  EXPECT_TRUE(banner().banner_visible());
  EXPECT_FALSE(banner().sponsor_text().empty());
  EXPECT_TRUE(banner_drawn());
  f.press("Preview");
  f.step();
  EXPECT_FALSE(banner().banner_visible());
  EXPECT_FALSE(banner_drawn());
}

TEST_F(Previews, OfflineBannersFailAndChangeNothingElse) {
  banner().set_online(false);
  add(0, 'L');
  f.run("frame 0");
  f.step(2);
  f.wait(2.0);
  EXPECT_FALSE(banner().banner_loaded());
  EXPECT_FALSE(banner().banner_visible());
  ASSERT_NE(preview(), nullptr);
  EXPECT_TRUE(preview()->get_component<scene::VideoPlayer>()->is_playing());
  f.press("Preview");
  f.step();
  EXPECT_EQ(editor::FrameStrip::of(f.engine()).current, 0);
}

TEST_F(Previews, FullScreenAdHidesTheBannerWhenItComesUp) {
  add(0, 'L');
  banner().set_showing_fullscreen_ad(true);
  f.run("frame 0");
  f.step(2);
  f.wait(1.0);
  EXPECT_TRUE(banner().banner_loaded());
  EXPECT_FALSE(banner().banner_visible());
}

// A background picture chosen in the editor shows in the preview area at once, before any clip
// has been previewed, and again after every return from the player. Colours stay as they were.
TEST(PreviewBackground, PictureShowsAtOnceAndAfterEveryReturn) {
  EditorApp app;
  // Two points of the preview area that no figure covers: the sky and the ground of the rocky
  // area (picture 3) as the screen shows them.
  const int sky_x = 700, sky_y = 170, ground_x = 700, ground_y = 470;
  const Rgb sky{182, 210, 228}, ground{158, 129, 103};
  auto expect_picture = [&](const char* when) {
    SCOPED_TRACE(when);
    scene::Image shot = screen(app);
    EXPECT_TRUE(looks_like(shot, sky_x, sky_y, sky));
    EXPECT_TRUE(looks_like(shot, ground_x, ground_y, ground));
  };
  // A fresh start: the light grey of the first entry.
  EXPECT_TRUE(looks_like(screen(app), sky_x, sky_y, {221, 221, 221}));

  app.press("BgImgBt");
  app.press("Bg_img_0003");
  app.press("BgImgWin/Panel/CloseBt");
  app.step(2);
  expect_picture("chosen on an empty timeline");

  app.add(74, 'L');
  app.wait(2);
  expect_picture("after the newest frame's clip has played");

  for (int round = 1; round <= 2; ++round) {
    app.press("PlayButton");
    ASSERT_EQ(app.engine().scene_name(), "PlayMovie");
    for (int i = 0; i < 2000 && app.engine().scene_name() != "SelectMovie"; ++i) app.step();
    ASSERT_EQ(app.engine().scene_name(), "SelectMovie");
    app.step(3);
    expect_picture(round == 1 ? "back from the player" : "back from the player again");
  }

  // A colour takes the picture's place at once.
  app.press("BgColorBt");
  app.press("BgColor3");
  app.press("BgClolorWin/Panel/CloseBt");
  app.step(2);
  scene::Image shot = screen(app);
  EXPECT_TRUE(looks_like(shot, sky_x, sky_y, {0, 255, 255}));
  EXPECT_TRUE(looks_like(shot, ground_x, ground_y, {0, 255, 255}));
}

}  // namespace
}  // namespace vantorel::testing
