// The save window with its reward gate and notices, and the load window's rebuild of the strip.
#include "editor/figure_positions.h"
#include "support/saving_fixture.h"
#include "support/screen_pixels.h"

#include "catalogue/videoclips.h"
#include "editor/frame_strip.h"
#include "editor/piece_sc.h"

namespace vantorel::testing {
namespace {

using editor::CharPos;
using editor::SelectBt;

TEST(SaveFlow, WindowsMoveBetweenTheirPlaces) {
  SavingApp app;
  struct Case {
    const char* open;
    const char* close;
    const char* window;
    float hidden;
  };
  for (auto c : {Case{"SaveButton", "SaveWin/NoBt1", "SaveWin", -1300}, Case{"LoadButton", "LoadWin/NoBt1", "LoadWin", -2000},
                 Case{"", "RewardWin/NoBt1", "RewardWin", -1300}}) {
    SCOPED_TRACE(c.window);
    EXPECT_FLOAT_EQ(app.y(c.window), c.hidden);
    if (*c.open) {
      app.press(c.open);
    } else {
      app.press("SaveButton");
      app.press("S1Bt1");  // no reward: the reward window comes up over the save window
    }
    EXPECT_FLOAT_EQ(app.y(c.window), 0);
    app.press(c.close);
    EXPECT_FLOAT_EQ(app.y(c.window), c.hidden);
    if (!*c.open) app.press("SaveWin/NoBt1");
  }
}

// Rewards on hand, then presses of a slot button: each save spends one; without one the reward
// window opens and the store is left alone.
TEST(SaveFlow, EverySaveSpendsOneReward) {
  struct Case {
    int rewards;
    int saves;
  };
  for (auto c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
    SCOPED_TRACE("rewards " + std::to_string(c.rewards));
    SavingApp app;
    app.add(74, 'L');
    app.broker().Reward_point = std::uint8_t(c.rewards);
    app.press("SaveButton");
    for (int i = 0; i < c.saves; ++i) {
      StoreRows before = app.store();
      app.press("S1Bt" + std::to_string(i + 1));
      EXPECT_NE(app.store(), before);
      EXPECT_EQ(app.broker().Reward_point, c.rewards - i - 1);
      EXPECT_FLOAT_EQ(app.y("NowSaveLog"), -265);
      EXPECT_FLOAT_EQ(app.y("RewardWin"), -1300);
      EXPECT_FLOAT_EQ(app.y("SaveWin"), 0) << "the save window stays open";
    }
    StoreRows before = app.store();
    app.press("S1Bt3");
    EXPECT_EQ(app.store(), before);
    EXPECT_FLOAT_EQ(app.y("RewardWin"), 0);
    EXPECT_EQ(app.text("RewardWin/Text"), "Ad viewing required to save. do you see ads?");
    EXPECT_EQ(app.broker().Reward_point, 0);
    EXPECT_EQ(app.dump()["AdBroker"]["Reward_point"], 0);
  }
}

// A save through the window: the notice comes up over the strip saying which slot now holds the
// movie, in the user's language, and goes a second later with its own text back.
TEST(SaveFlow, ASavedSlotShowsASavedNotice) {
  struct Case {
    const char* lang;
    int slot;
    const char* saved;
    const char* own;
  };
  for (auto c : {Case{"en", 2, "Saved to data2", "now saving"}, Case{"ja", 3, "データ3にセーブしました", "セーブ中"}}) {
    SCOPED_TRACE(c.lang);
    AppFixture::Config config;
    config.lang = c.lang;
    SavingApp app(config);
    app.add(74, 'L');
    app.broker().Reward_point = 1;
    app.press("SaveButton");
    // The notice's box, left of its text, as the screen shows it with the save window open.
    const int box_x = 440, box_y = 600;
    const Rgb kNoticeBox{37, 40, 52}, kBehind{102, 106, 114};
    EXPECT_TRUE(looks_like(screen(app), box_x, box_y, kBehind, 3)) << "nothing there before the save";
    app.press("SaveWin/S1Bt" + std::to_string(c.slot));
    ASSERT_EQ(app.broker().Reward_point, 0) << "the save went through";
    EXPECT_FLOAT_EQ(app.y("NowSaveLog"), -265);
    EXPECT_FLOAT_EQ(app.object("NowSaveLog")->local_position().x, 0);
    EXPECT_EQ(app.text("NowSaveLog/NowSaveTxt"), c.saved);
    scene::Image shot = screen(app);
    EXPECT_TRUE(looks_like(shot, box_x, box_y, kNoticeBox, 3));
    // White writing in the middle of the box.
    int light = 0;
    for (int x = 540; x < 740; ++x)
      for (int y = 615; y < 635; ++y) light += rgb_at(shot, x, y).r > 200;
    EXPECT_GT(light, 50) << "the notice's text is drawn";
    app.wait(0.9);
    EXPECT_EQ(app.text("NowSaveLog/NowSaveTxt"), c.saved) << "still there just before the second is up";
    app.wait(0.2);
    EXPECT_FLOAT_EQ(app.y("NowSaveLog"), -600);
    EXPECT_EQ(app.text("NowSaveLog/NowSaveTxt"), c.own);
    EXPECT_TRUE(looks_like(screen(app), box_x, box_y, kBehind, 3));
  }
}

TEST(SaveFlow, TheNoticeGoesOneSecondAfterTheFirstOfTwoQuickSaves) {
  SavingApp app;
  app.add(74, 'L');
  app.broker().Reward_point = 2;
  app.press("SaveButton");
  app.press("S1Bt1");
  app.wait(0.5);
  app.press("S1Bt2");
  EXPECT_FLOAT_EQ(app.y("NowSaveLog"), -265);
  app.wait(0.55);
  EXPECT_FLOAT_EQ(app.y("NowSaveLog"), -600);
  // An empty timeline still spends a reward and shows the notice, and the slot keeps its movie.
  Movie slot1 = Movie::current(app.engine());
  editor::DelAllBt::delete_all(app.engine());
  app.broker().Reward_point = 1;
  app.press("S1Bt1");
  EXPECT_EQ(app.broker().Reward_point, 0);
  EXPECT_FLOAT_EQ(app.y("NowSaveLog"), -265);
  app.load_slot(1);
  EXPECT_EQ(Movie::current(app.engine()), slot1);
}

TEST(SaveFlow, SaveClickNeitherSpendsNorShows) {
  SavingApp app;
  app.add(74, 'L');
  app.broker().Reward_point = 1;
  app.save().SaveClick(2);
  EXPECT_EQ(app.broker().Reward_point, 1);
  EXPECT_FLOAT_EQ(app.y("NowSaveLog"), -600);
  EXPECT_EQ(app.store().count("clips_2_length"), 1u);
}

// Loading three frames, the second for the right figure, over a longer timeline.
TEST(LoadFlow, LoadingRebuildsTheStripFromTheSlot) {
  for (const char* lang : {"en", "ja"}) {
    SCOPED_TRACE(lang);
    AppFixture::Config cfg;
    cfg.lang = lang;
    SavingApp app(cfg);
    Movie m = sample_movie(3);
    m.num = {74, 6, 409};
    m.lr = {1, -1, 1};
    m.name = {"stored in the other language", "x", "y"};
    m.make_current(app.engine());
    app.save().SaveClick(1);

    for (int i = 0; i < 4; ++i) app.add(6, 'L');
    std::vector<scene::ObjectRef> old_buttons = editor::FrameStrip::of(app.engine()).buttons;
    ASSERT_GT(old_buttons.size(), 3u);
    editor::FigurePositions::of(app.engine()).left_x = 2;

    app.load_slot(1);
    EXPECT_FLOAT_EQ(app.y("NowLoadLog"), -265);
    EXPECT_FLOAT_EQ(app.y("LoadWin"), 0) << "the load window stays open";
    EXPECT_EQ(Movie::current(app.engine()), m);
    ASSERT_EQ(editor::FrameStrip::of(app.engine()).buttons.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      scene::Object* b = editor::FrameStrip::of(app.engine()).buttons[i].get();
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->name(), "movs" + std::to_string(i));
      EXPECT_FLOAT_EQ(b->local_position().x, 40 + 84 * float(i));
      EXPECT_EQ(b->get_component<editor::PieceSc>()->video_Cut_Num, i);
      scene::Color tint = i == 1 ? scene::Color{219, 219, 219, 255} : scene::Color{255, 255, 255, 255};
      EXPECT_EQ(b->get_component<scene::ImageView>()->color, tint);
      auto& names = std::string(lang) == "ja" ? catalogue::Videoclips::video_name_arr : catalogue::Videoclips::video_name_En_arr;
      EXPECT_EQ(b->find("TextFirst")->get_component<scene::TextLabel>()->text, names[m.num[i]].value_or(""));
    }
    for (auto& old : old_buttons) EXPECT_FALSE(old) << "an old frame button survived the load";
    EXPECT_EQ(editor::FrameStrip::of(app.engine()).button_count, 3);
    EXPECT_EQ(editor::FrameStrip::of(app.engine()).free_places, 85);
    EXPECT_EQ(editor::FrameStrip::of(app.engine()).current, 2);
    EXPECT_EQ(editor::FigurePositions::of(app.engine()).left_x, 0);
    EXPECT_FALSE(catalogue::Videoclips::Pos_Cha.has_value());
    app.wait(1.05);
    EXPECT_FLOAT_EQ(app.y("NowLoadLog"), -600);

    // A rebuilt button opens the frame preview of its frame, once the load window is closed.
    app.press("LoadWin/NoBt1");
    app.run("frame 1");
    EXPECT_NE(app.engine().find("PreMManager"), nullptr);
  }
}

}  // namespace
}  // namespace vantorel::testing
