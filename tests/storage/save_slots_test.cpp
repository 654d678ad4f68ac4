// Save slots in a real store file: the key scheme as it lands on disk, round trips, the cases
// where old keys stay, a refused write in the middle of a save, and slots the app never writes.
#include <gmock/gmock.h>

#include <filesystem>

#include "editor/frame_strip.h"
#include "support/movie_columns.h"
#include "support/saving_fixture.h"

#include "settings/bg_color.h"

#include "app.h"
#include "script_runner.h"

namespace vantorel::testing {
namespace {

using editor::CharPos;
using editor::SelectBt;
using storage::SaveSystem;

StoredValue I(long long v) { return {0, v, std::nullopt}; }
StoredValue S(const std::string& v) { return {1, 0, v}; }

TEST(SaveSlots, AThreeFrameMovieLandsInTheFileUnderItsKeys) {
  SavingApp app;
  Movie m;
  m.num = {74, 660, 0};
  m.lr = {1, -1, -1};
  m.name = {"punch Low", "パンチ", std::nullopt};
  m.text = {"", "hello", ""};
  m.cpos = {"MM", std::nullopt, ""};
  m.scx = {0, -1, 1};
  m.lcx = {-2, 3, 0};
  m.lcy = {1, -1, 0};
  m.rcx = {2, -3, 127};
  m.rcy = {-1, 0, -128};
  m.bgm = 3;
  m.make_current(app.engine());
  settings::BgColor::Bgcolor_Num = 6;
  editor::SelectBt::Bg_img_Num = 2;
  app.save().SaveClick(2);

  // The key names as they are on disk: every saved movie is found by them, so they never change.
  const StoreRows want = {
      {"bgm_2_num_0", I(3)},           {"clips_2_length", I(3)},
      {"bg_2_color", I(6)},            {"bg_2_picture", I(2)},
      {"clips_2_num_1", I(74)},        {"clips_2_num_2", I(660)},         {"clips_2_num_3", I(0)},
      {"clips_2_lr_1", I(1)},          {"clips_2_lr_2", I(-1)},           {"clips_2_lr_3", I(-1)},
      {"clips_2_name_1", S("punch Low")}, {"clips_2_name_2", S("パンチ")}, {"clips_2_name_3", S("")},
      {"clips_2_text_1", S("")},       {"clips_2_text_2", S("hello")},    {"clips_2_text_3", S("")},
      {"clips_2_cpos_1", S("MM")},     {"clips_2_cpos_2", S("")},         {"clips_2_cpos_3", S("")},
      {"clips_2_scx_1", I(0)},         {"clips_2_scx_2", I(-1)},          {"clips_2_scx_3", I(1)},
      {"clips_2_lcx_1", I(-2)},        {"clips_2_lcx_2", I(3)},           {"clips_2_lcx_3", I(0)},
      {"clips_2_lcy_1", I(1)},         {"clips_2_lcy_2", I(-1)},          {"clips_2_lcy_3", I(0)},
      {"clips_2_rcx_1", I(2)},         {"clips_2_rcx_2", I(-3)},          {"clips_2_rcx_3", I(127)},
      {"clips_2_rcy_1", I(-1)},        {"clips_2_rcy_2", I(0)},           {"clips_2_rcy_3", I(-128)},
  };
  StoreRows got = app.store();
  // When it was saved, in UTC.
  ASSERT_TRUE(got.count("saved_2_at"));
  EXPECT_THAT(got["saved_2_at"].text_value.value_or(""), ::testing::MatchesRegex("20[0-9][0-9]-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9]Z"));
  got.erase("saved_2_at");
  EXPECT_EQ(got.size(), want.size());
  for (auto& [k, v] : want) {
    ASSERT_TRUE(got.count(k)) << "missing key " << k;
    EXPECT_EQ(got[k], v) << k;
  }
  for (auto& [k, v] : got) EXPECT_TRUE(want.count(k)) << "a key no reader knows: " << k;

  // Read back: the absent position codes (stored as "") come back absent, the absent name as "".
  editor::DelAllBt::delete_all(app.engine());
  app.save().LoadOn_1(2);
  Movie back = m;
  back.cpos = {"MM", std::nullopt, std::nullopt};
  back.name[2] = "";
  EXPECT_EQ(Movie::current(app.engine()), back);
}

// A movie made with the palette, saved in the three slots, read back by a fresh app on the same
// data folder through the load window.
TEST(SaveSlots, MoviesComeBackAfterARestart) {
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / ("vantorel-restart-" + std::to_string(::getpid()))).string();
  fs::remove_all(dir);
  auto start = [&dir] {
    app::Options o;
    o.headless = true;
    o.lang = "en";
    o.data_dir = dir;
    o.asset_dir = VANTOREL_ASSET_DIR;
    auto a = std::make_unique<app::App>(o);
    std::string error;
    EXPECT_TRUE(a->init(error)) << error;
    return a;
  };
  auto run = [](app::App& a, const std::string& line) {
    app::ScriptRunner r(a);
    std::string error;
    EXPECT_TRUE(r.run_line(line, error)) << line << ": " << error;
  };
  std::vector<Movie> saved;
  {
    auto a = start();
    run(*a, "wait 1");
    run(*a, "click StartBut");
    run(*a, "frames 3");
    // Each speech frame opens its window, which is closed without a text.
    const std::vector<std::vector<std::string>> movies = {
        {"add 74 L", "add 1 R", "add 409 L", "click InputFWin/NoBt1"}, {"add 6 R"}, {"add 409 L", "click InputFWin/NoBt1", "add 74 R"}};
    for (int slot = 1; slot <= 3; ++slot) {
      run(*a, "click DeleteButton");
      run(*a, "click DeleteWin/YesBt1");
      for (auto& line : movies[std::size_t(slot - 1)]) run(*a, line);
      run(*a, "click BgmBt");
      run(*a, "click BGMBt" + std::to_string(slot + 2));
      run(*a, "click BgmBt");
      a->engine().find("SaveManager")->get_component<SaveSystem>()->SaveClick(slot);
      saved.push_back(Movie::current(a->engine()));
      ASSERT_EQ(editor::Movie::of(a->engine()).music(), slot + 2);
    }
  }
  auto a = start();
  run(*a, "click StartBut");
  run(*a, "frames 3");
  for (int slot = 1; slot <= 3; ++slot) {
    run(*a, "click LoadButton");
    run(*a, "click LoadWin/YesBt" + std::to_string(slot));
    EXPECT_EQ(Movie::current(a->engine()), saved[std::size_t(slot - 1)]) << "slot " << slot;
    EXPECT_EQ(editor::FrameStrip::of(a->engine()).buttons.size(), saved[std::size_t(slot - 1)].size());
    EXPECT_EQ(a->engine().find("BGMBt" + std::to_string(slot + 2))->get_component<scene::Button>()->normal_color,
              (scene::Color{60, 255, 255, 255}));
    run(*a, "click LoadWin/NoBt1");
  }
  a.reset();
  fs::remove_all(dir);
}

// What stays in a slot when a later save writes less, and what a load then returns.
TEST(SaveSlots, OldKeysStayAndLoadsStopAtTheFrameCount) {
  struct Case {
    const char* name;
    Movie first;
    Movie second;
    std::size_t old_frame_keys_left;  // frames of the first save whose keys remain beyond the second's
    Movie loaded;
  };
  Movie eight = sample_movie(8, 1), five = sample_movie(5, 4);
  Movie five_no_music = five;
  five_no_music.bgm = -1;
  Movie five_with_eights_music = five;
  five_with_eights_music.bgm = eight.bgm;
  Movie empty;
  empty.bgm = -1;
  Movie eight_with_fives_music = eight;
  eight_with_fives_music.bgm = five.bgm;
  Movie empty_with_music = empty;
  empty_with_music.bgm = five.bgm;
  const Case cases[] = {
      {"shorter over longer", eight, five, 3, five},
      {"no music keeps the old music", eight, five_no_music, 3, five_with_eights_music},
      {"empty keeps the old movie", eight, empty, 8, eight},
      {"empty with music changes only the music", eight, empty_with_music, 8, eight_with_fives_music},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavingApp app;
    c.first.make_current(app.engine());
    app.save().SaveClick(1);
    c.second.make_current(app.engine());
    app.save().SaveClick(1);
    StoreRows rows = app.store();
    for (std::size_t k = c.second.size() + 1; k <= c.first.size(); ++k)
      EXPECT_TRUE(rows.count("clips_1_rcy_" + std::to_string(k))) << "frame " << k;
    EXPECT_EQ(rows.count("clips_1_num_" + std::to_string(c.second.size() + c.old_frame_keys_left + 1)), 0u);
    editor::DelAllBt::delete_all(app.engine());
    app.load_slot(1);
    EXPECT_EQ(Movie::current(app.engine()), c.loaded);
  }
}

TEST(SaveSlots, SlotsThatHoldNothingOrAMinusOneCount) {
  SavingApp app;
  // Never written: the timeline stays as it is and the load notice says why.
  sample_movie(4, 2).make_current(app.engine());
  app.load_slot(3);
  EXPECT_EQ(Movie::current(app.engine()), sample_movie(4, 2));
  EXPECT_FLOAT_EQ(app.y("NowLoadLog"), -265);
  EXPECT_EQ(app.text("NowLoadLog/NowLoadTxt"), "This slot is empty");
  app.wait(2.1);
  EXPECT_FLOAT_EQ(app.y("NowLoadLog"), -600);
  EXPECT_EQ(app.text("NowLoadLog/NowLoadTxt"), "now loading");

  // A count of -1 (not written by the app): the arrays stay, the music is still read.
  Movie kept = sample_movie(4, 2);
  kept.make_current(app.engine());
  ASSERT_TRUE(app.prefs().set_int("clips_2_length", -1));
  ASSERT_TRUE(app.prefs().set_int("bgm_2_num_0", 7));
  app.save().LoadOn_1(2);
  Movie want = kept;
  want.bgm = 7;
  EXPECT_EQ(Movie::current(app.engine()), want);

  // Erasing every slot.
  sample_movie(3).make_current(app.engine());
  app.save().SaveClick(1);
  app.save().SaveDelete();
  EXPECT_TRUE(app.store().empty());
  app.load_slot(1);
  EXPECT_EQ(Movie::current(app.engine()), sample_movie(3)) << "an erased slot is empty: the timeline stays";
}

// A write refused anywhere in a save: the slot keeps its old movie whole, the reward stays, the
// notice says the save failed and goes, and the next try saves.
TEST(SaveSlots, ARefusedWriteLeavesTheOldMovieWhole) {
  Movie old_movie = sample_movie(8, 3), new_movie = sample_movie(6, 5);
  const int writes = 1 + 2 + 6 * 10 + 1 + 1;  // music, background, frames, count, date
  for (int ok_writes : {0, 1, 7, 35, writes - 1}) {
    SCOPED_TRACE("writes allowed before the refusal: " + std::to_string(ok_writes));
    SavingApp app;
    old_movie.make_current(app.engine());
    app.save().SaveClick(1);
    StoreRows before = app.store();
    ASSERT_EQ(before.size(), 1u + 2 + 8 * 10 + 1 + 1);
    app.wait(1.1);  // the first save's notice end has run

    new_movie.make_current(app.engine());
    app.broker().Reward_point = 1;
    app.press("SaveButton");
    app.press("S1Bt1");  // slot 1 holds a movie: asked first
    app.prefs().fail_writes_after(ok_writes);
    app.press("OverwriteWin/OverwriteYes");
    app.prefs().fail_writes_after(-1);
    EXPECT_EQ(app.store(), before);
    EXPECT_EQ(app.broker().Reward_point, 1);
    EXPECT_TRUE(app.log_has("saving slot 1 failed"));
    EXPECT_FLOAT_EQ(app.y("NowSaveLog"), -265);
    EXPECT_EQ(app.text("NowSaveLog/NowSaveTxt"), "Saving failed");
    app.wait(1.5);
    EXPECT_FLOAT_EQ(app.y("NowSaveLog"), -265) << "no SaveAction after a failed save";
    app.wait(2);
    EXPECT_FLOAT_EQ(app.y("NowSaveLog"), -600);
    EXPECT_EQ(app.text("NowSaveLog/NowSaveTxt"), "now saving");

    editor::DelAllBt::delete_all(app.engine());
    app.load_slot(1);
    EXPECT_EQ(Movie::current(app.engine()), old_movie);

    // The kept reward pays for the next try.
    new_movie.make_current(app.engine());
    app.press("LoadWin/NoBt1");
    app.press("SaveButton");
    app.press("S1Bt1");
    app.press("OverwriteWin/OverwriteYes");
    EXPECT_EQ(app.broker().Reward_point, 0);
    editor::DelAllBt::delete_all(app.engine());
    app.load_slot(1);
    EXPECT_EQ(Movie::current(app.engine()), new_movie);
  }
}

// Values the app never writes: each repair is logged with its slot and frame.
TEST(SaveSlots, OutOfRangeSlotsAreRepaired) {
  struct Case {
    const char* name;
    int count;
    std::map<int, int> clip;  // frame -> stored clip number (others 5)
    std::map<int, int> side;  // frame -> stored side value (others 1)
    int bgm;
    std::size_t want_frames;
    std::vector<std::string> want_logs;
  };
  const Case cases[] = {
      {"more than 88 frames", 100, {}, {}, 2, 88, {"slot 1 holds 100 frames; reading the first 88"}},
      {"clips outside the catalogue", 4, {{2, 661}, {4, -1}}, {}, 2, 2,
       {"slot 1 frame 2: clip number 661", "slot 1 frame 4: clip number 65535"}},
      {"sides other than +1 and -1", 3, {}, {{1, 0}, {3, 5}}, 2, 3,
       {"slot 1 frame 1: side value 0 is not +1 or -1", "slot 1 frame 3: side value 5"}},
      {"a music number that is no track", 1, {}, {}, 40, 1, {"slot 1: music number 40 is not a track"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavingApp app;
    auto& p = app.prefs();
    ASSERT_TRUE(p.set_int("clips_1_length", c.count));
    ASSERT_TRUE(p.set_int("bgm_1_num_0", c.bgm));
    for (int k = 1; k <= c.count; ++k) {
      p.set_int("clips_1_num_" + std::to_string(k), c.clip.count(k) ? c.clip.at(k) : 5);
      p.set_int("clips_1_lr_" + std::to_string(k), c.side.count(k) ? c.side.at(k) : 1);
    }
    app.load_slot(1);
    EXPECT_EQ(clips(app.engine()).size(), c.want_frames);
    for (auto n : clips(app.engine())) EXPECT_EQ(n, 5);
    for (auto s : sides(app.engine())) EXPECT_EQ(s, 1);
    EXPECT_EQ(editor::FrameStrip::of(app.engine()).button_count, c.want_frames);
    EXPECT_EQ(editor::FrameStrip::of(app.engine()).free_places, 88 - c.want_frames);
    EXPECT_EQ(editor::FrameStrip::of(app.engine()).buttons.size(), c.want_frames);
    EXPECT_EQ(right_ys(app.engine()).size(), c.want_frames);
    EXPECT_EQ(editor::Movie::of(app.engine()).music(), c.bgm == 40 ? -1 : c.bgm);
    for (auto& l : c.want_logs) EXPECT_TRUE(app.log_has(l)) << l;
  }
}

// The background goes with the movie: chosen in the editor, saved as bg_<S>_color and
// bg_<S>_picture, and back in the editor (and its preview) when the slot is loaded. A slot from
// before these keys is white with no picture; numbers outside the tables are repaired.
TEST(SaveSlots, TheBackgroundGoesWithTheMovie) {
  struct Case {
    const char* name;
    std::optional<int> colour, picture;  // stored values; nullopt: no key
    int want_colour, want_picture;
    scene::Color want_preview;  // the preview area's colour after the load
    const char* want_log;
  };
  const Case cases[] = {
      {"yellow", 4, 0, 4, 0, {255, 235, 4, 255}, nullptr},
      {"a picture over red", 6, 3, 6, 3, {255, 0, 0, 255}, nullptr},
      {"a slot saved before the background was kept", std::nullopt, std::nullopt, 1, 0, {255, 255, 255, 255}, nullptr},
      {"a colour that is no colour", 42, 0, 1, 0, {255, 255, 255, 255}, "slot 1: background colour 42 is not a colour"},
      {"a picture that is no picture", 2, 9, 2, 0, {128, 128, 128, 255}, "slot 1: background picture 9 is not a picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavingApp app;
    auto& p = app.prefs();
    ASSERT_TRUE(p.set_int("clips_1_length", 1));
    ASSERT_TRUE(p.set_int("clips_1_num_1", 5));
    ASSERT_TRUE(p.set_int("clips_1_lr_1", 1));
    if (c.colour) {
      ASSERT_TRUE(p.set_int("bg_1_color", *c.colour));
    }
    if (c.picture) {
      ASSERT_TRUE(p.set_int("bg_1_picture", *c.picture));
    }
    app.load_slot(1);
    EXPECT_EQ(settings::BgColor::Bgcolor_Num, c.want_colour);
    EXPECT_EQ(SelectBt::Bg_img_Num, c.want_picture);
    EXPECT_EQ(app.object("VideoPre1Mask")->get_component<scene::ImageView>()->color, c.want_preview);
    scene::ImageView* backdrop = app.object("PreviewArea/VideoPre1Mask/Bg_Img")->get_component<scene::ImageView>();
    EXPECT_EQ(backdrop->texture != nullptr, c.want_picture != 0);
    if (c.want_log) {
      EXPECT_TRUE(app.log_has(c.want_log)) << c.want_log;
    }
  }

  // Chosen through the windows, saved, loaded in a fresh app.
  SavingApp first;
  first.add(74, 'L');
  first.press("BgColorBt");
  first.press("BgColor8");
  first.press("BgImgBt");
  first.press("Bg_img_0005");
  first.save().SaveClick(3);
  StoreRows rows = first.store();
  EXPECT_EQ(rows["bg_3_color"], I(8));
  EXPECT_EQ(rows["bg_3_picture"], I(5));
}

TEST(SaveSlots, SavedateViewPrintsASlot) {
  SavingApp app;
  Movie m = sample_movie(2, 4);
  m.make_current(app.engine());
  app.save().SaveClick(3);
  app.save().Savedate_view(false, 3);
  EXPECT_FALSE(app.log_has("clips_3_num_1 = "));
  app.save().Savedate_view(true, 3);
  const auto& log = app.engine().log().recent();
  std::vector<std::string> tail(log.end() - 13, log.end());
  std::vector<std::string> want;
  for (int k = 1; k <= 2; ++k) {
    std::size_t i = std::size_t(k - 1);
    want.push_back("clips_3_num_" + std::to_string(k) + " = " + std::to_string(m.num[i]));
    want.push_back("clips_3_lr_" + std::to_string(k) + " = " + std::to_string(int(m.lr[i])));
    want.push_back("clips_3_name_" + std::to_string(k) + " = " + *m.name[i]);
    want.push_back("clips_3_text_" + std::to_string(k) + " = " + *m.text[i]);
    want.push_back("clips_3_cpos_" + std::to_string(k) + " = " + m.cpos[i].value_or(""));
    want.push_back("clips_3_scx_" + std::to_string(k) + " = " + std::to_string(int(m.scx[i])));
  }
  want.push_back("clips_3_length2");
  EXPECT_EQ(tail, want);
}

}  // namespace
}  // namespace vantorel::testing
