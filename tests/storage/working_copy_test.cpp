// The working copy (slot 0 of the store, written after every edit and opened by the next start),
// the window title that says whether the movie is saved, the slot buttons that say what each
// slot holds, and the question before a save over a movie.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>

#include "support/editor_fixture.h"
#include "support/movie_columns.h"
#include "support/saving_fixture.h"

#include "editor/edit_history.h"
#include "settings/bg_color.h"

namespace vantorel::testing {
namespace {

using editor::SelectBt;
using storage::SaveSystem;

namespace fs = std::filesystem;

// A data folder that outlives one app, for a second start on the same store.
struct DataDir {
  std::string path;
  DataDir() {
    std::random_device rd;
    path = (fs::temp_directory_path() / ("vantorel-working-copy-" + std::to_string(rd()))).string();
  }
  ~DataDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  AppFixture::Config config(const std::string& lang = "en") const {
    AppFixture::Config c;
    c.lang = lang;
    c.data_dir = path;
    return c;
  }
};

// The keys of one slot in the store.
StoreRows slot_rows(const StoreRows& rows, int slot) {
  StoreRows out;
  const std::string a = "clips_" + std::to_string(slot) + "_", b = "bgm_" + std::to_string(slot) + "_",
                    c = "bg_" + std::to_string(slot) + "_", d = "saved_" + std::to_string(slot) + "_";
  for (auto& [k, v] : rows)
    if (k.rfind(a, 0) == 0 || k.rfind(b, 0) == 0 || k.rfind(c, 0) == 0 || k.rfind(d, 0) == 0) out[k] = v;
  return out;
}

std::string title(AppFixture& app) { return app.engine().platform().window_title(); }

// Each edit lands in slot 0 at once, never in the three slots; the next start opens the movie
// with its music, colour and frame buttons, and continues from where its last frame left the
// figures.
TEST(WorkingCopy, EveryEditIsKeptAndTheNextStartOpensIt) {
  DataDir dir;
  Movie made;
  {
    SavingApp app(dir.config());
    EXPECT_TRUE(slot_rows(app.store(), 0).empty()) << "nothing to keep before the first edit";
    app.add(74, 'L');
    EXPECT_EQ(app.store()["clips_0_length"].int_value, 1);
    app.add(74, 'L');
    app.press("BgmBt");
    app.press("BGMBt3");
    app.press("BgmBt");
    app.press("BgColorBt");
    app.press("BgColor6");
    app.press("BgColorBt");
    made = Movie::current(app.engine());
    ASSERT_EQ(made.num, (std::vector<std::uint16_t>{74, 74}));
    StoreRows rows = app.store();
    EXPECT_EQ(rows["clips_0_length"].int_value, 2);
    EXPECT_EQ(rows["clips_0_num_1"].int_value, 74);
    EXPECT_EQ(rows["clips_0_num_2"].int_value, 74);
    EXPECT_EQ(rows["clips_0_lr_2"].int_value, 1);
    EXPECT_EQ(rows["bgm_0_num_0"].int_value, editor::Movie::of(app.engine()).music());
    EXPECT_EQ(rows["bg_0_color"].int_value, 6);
    EXPECT_EQ(rows["bg_0_picture"].int_value, 0);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_TRUE(slot_rows(rows, slot).empty()) << "slot " << slot;
    EXPECT_EQ(title(app), "Vantorel — 2 frames, not saved");
  }
  {
    SavingApp app(dir.config());
    EXPECT_EQ(Movie::current(app.engine()), made);
    EditorApp::expect_consistent(app.engine(), 2);
    EXPECT_EQ(settings::BgColor::Bgcolor_Num, 6);
    EXPECT_EQ(app.engine().find_with_tag("VideoPre1")->get_component<scene::ImageView>()->color,
              (scene::Color{255, 0, 0, 255}));
    EXPECT_EQ(title(app), "Vantorel — 2 frames, not saved");
    EXPECT_EQ(app.object("B_View_Text/movs1/TextFirst")->get_component<scene::TextLabel>()->text, "punch Low");
    EXPECT_FALSE(editor::EditHistory::of(app.engine()).can_undo()) << "the history does not outlive the process";
    // Delete all: the next start is fresh.
    app.press("DeleteButton");
    app.press("DeleteWin/YesBt1");
    EXPECT_EQ(app.store()["clips_0_length"].int_value, 0);
  }
  {
    SavingApp app(dir.config());
    EXPECT_EQ(clips(app.engine()).size(), 0u);
    EditorApp::expect_consistent(app.engine(), 0);
    EXPECT_EQ(title(app), "Vantorel — no frames");
  }
}

// A write of the working copy that the store refuses leaves the one before it whole.
TEST(WorkingCopy, ARefusedWriteLeavesTheLastWholeCopy) {
  for (int ok_writes : {0, 3, 12, 20}) {
    SCOPED_TRACE("writes allowed: " + std::to_string(ok_writes));
    SavingApp app;
    app.add(74, 'L');
    const StoreRows before = slot_rows(app.store(), 0);
    ASSERT_EQ(before.size(), 1u + 10 + 2);  // count, one frame, colour and picture
    app.prefs().fail_writes_after(ok_writes);
    app.add(74, 'L');
    app.prefs().fail_writes_after(-1);
    EXPECT_EQ(slot_rows(app.store(), 0), before);
    EXPECT_TRUE(app.log_has("the working copy could not be written"));
    EXPECT_EQ(clips(app.engine()).size(), 2u) << "the edit itself stands";
    app.add(74, 'L');  // the next edit writes the whole movie
    EXPECT_EQ(app.store()["clips_0_length"].int_value, 3);
  }
}

// The title follows the slot the movie was last saved to or loaded from.
TEST(WorkingCopy, TheTitleSaysWhetherTheMovieIsSaved) {
  struct Case {
    const char* lang;
    const char* unsaved;
    const char* saved;
    const char* one_more;
  };
  for (auto c : {Case{"en", "Vantorel — 2 frames, not saved", "Vantorel — 2 frames, saved in data2",
                      "Vantorel — 3 frames, not saved"},
                 Case{"ja", "Vantorel — 2コマ、未セーブ", "Vantorel — 2コマ、データ2にセーブ済み", "Vantorel — 3コマ、未セーブ"}}) {
    SCOPED_TRACE(c.lang);
    AppFixture::Config cfg;
    cfg.lang = c.lang;
    SavingApp app(cfg);
    app.add(74, 'L');
    app.add(74, 'L');
    EXPECT_EQ(title(app), c.unsaved);
    app.broker().Reward_point = 1;
    app.press("SaveButton");
    app.press("S1Bt2");
    EXPECT_EQ(title(app), c.saved);
    app.press("SaveWin/NoBt1");
    app.add(74, 'L');
    EXPECT_EQ(title(app), c.one_more);
    app.press("UndoButton");
    EXPECT_EQ(title(app), c.saved) << "the same movie as in the slot again";
    app.press("DeleteButton");
    app.press("DeleteWin/YesBt1");
    app.press("LoadButton");
    app.press("LoadWin/YesBt2");
    EXPECT_EQ(title(app), c.saved);
  }
}

// What the slot buttons of both windows say, in both languages.
TEST(SlotLabels, TheButtonsSayWhatEachSlotHolds) {
  // The dates are shown in local time: a fixed zone for literal expectations.
  const char* old_tz = std::getenv("TZ");
  const std::string kept_tz = old_tz ? old_tz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  struct Case {
    const char* lang;
    const char* twelve_dated;
    const char* one_undated;
    const char* empty;
  };
  for (auto c : {Case{"en", "12 frames · 23 Dec 18:40", "1 frame", "empty"},
                 Case{"ja", "12コマ · 12月23日 18:40", "1コマ", "空き"}}) {
    SCOPED_TRACE(c.lang);
    AppFixture::Config cfg;
    cfg.lang = c.lang;
    SavingApp app(cfg);
    sample_movie(12).make_current(app.engine());
    app.save().SaveClick(1);
    ASSERT_TRUE(app.prefs().set_string("saved_1_at", "2026-12-23T18:40:00Z"));
    // A slot saved before dates were kept.
    sample_movie(1).make_current(app.engine());
    app.save().SaveClick(2);
    ASSERT_TRUE(app.prefs().delete_key("saved_2_at"));
    app.press("SaveButton");
    EXPECT_EQ(app.text("SaveWin/S1Bt1/Held"), c.twelve_dated);
    EXPECT_EQ(app.text("SaveWin/S1Bt2/Held"), c.one_undated);
    EXPECT_EQ(app.text("SaveWin/S1Bt3/Held"), c.empty);
    app.press("SaveWin/NoBt1");
    app.press("LoadButton");
    EXPECT_EQ(app.text("LoadWin/YesBt1/Held"), c.twelve_dated);
    EXPECT_EQ(app.text("LoadWin/YesBt2/Held"), c.one_undated);
    EXPECT_EQ(app.text("LoadWin/YesBt3/Held"), c.empty);
  }
  if (old_tz) setenv("TZ", kept_tz.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

// Saving over a movie asks first: "keep it" writes nothing and keeps the reward; "save over it"
// saves. A slot that holds nothing is saved into at once.
TEST(SlotLabels, SavingOverAMovieAsksFirst) {
  SavingApp app;
  sample_movie(5, 2).make_current(app.engine());
  app.save().SaveClick(1);
  editor::DelAllBt::delete_all(app.engine());
  app.add(74, 'L');
  app.broker().Reward_point = 2;
  const StoreRows before = app.store();
  app.press("SaveButton");
  app.press("S1Bt1");
  EXPECT_FLOAT_EQ(app.y("OverwriteWin"), 0);
  EXPECT_EQ(app.text("OverwriteWin/Text"), "Save over the movie in data1?");
  EXPECT_EQ(app.store(), before);
  app.press("OverwriteWin/OverwriteNo");
  EXPECT_FLOAT_EQ(app.y("OverwriteWin"), -1300);
  EXPECT_EQ(app.store(), before);
  EXPECT_EQ(app.broker().Reward_point, 2);

  app.press("S1Bt1");
  app.press("OverwriteWin/OverwriteYes");
  EXPECT_FLOAT_EQ(app.y("OverwriteWin"), -1300);
  EXPECT_EQ(app.store()["clips_1_length"].int_value, 1);
  EXPECT_EQ(app.store()["clips_1_num_1"].int_value, 74);
  EXPECT_EQ(app.broker().Reward_point, 1);
  EXPECT_EQ(app.text("NowSaveLog/NowSaveTxt"), "Saved to data1");

  app.press("S1Bt3");  // empty: no question
  EXPECT_FLOAT_EQ(app.y("OverwriteWin"), -1300);
  EXPECT_EQ(app.store()["clips_3_length"].int_value, 1);
  EXPECT_EQ(app.broker().Reward_point, 0);

  // With no reward left the answer holds through the video: no second question.
  app.press("SaveWin/NoBt1");
  app.add(74, 'L');
  app.press("SaveButton");
  app.press("S1Bt1");
  EXPECT_FLOAT_EQ(app.y("OverwriteWin"), 0);
  app.press("OverwriteWin/OverwriteYes");
  EXPECT_FLOAT_EQ(app.y("RewardWin"), 0);
  EXPECT_EQ(app.store()["clips_1_length"].int_value, 1);
  app.watch_rewarded_ad();
  app.press("RewardWin/NoBt1");
  app.press("S1Bt1");
  EXPECT_FLOAT_EQ(app.y("OverwriteWin"), -1300);
  EXPECT_EQ(app.store()["clips_1_length"].int_value, 2);
  EXPECT_EQ(app.broker().Reward_point, 0);
  // Closing the save window forgets the answer.
  app.press("SaveWin/NoBt1");
  app.broker().Reward_point = 1;
  app.press("SaveButton");
  app.press("S1Bt1");
  EXPECT_FLOAT_EQ(app.y("OverwriteWin"), 0);
}

// Loading an empty slot changes nothing and says so, in both languages; loading a movie over the
// timeline is one step that undo takes back.
TEST(SlotLabels, AnEmptySlotLeavesTheTimelineAndALoadCanBeUndone) {
  for (auto [lang, said] : {std::pair{"en", "This slot is empty"}, std::pair{"ja", "このスロットは空です"}}) {
    SCOPED_TRACE(lang);
    AppFixture::Config cfg;
    cfg.lang = lang;
    SavingApp app(cfg);
    sample_movie(3, 1).make_current(app.engine());
    app.save().SaveClick(2);
    editor::DelAllBt::delete_all(app.engine());
    app.add(74, 'L');
    app.add(74, 'L');
    const Movie mine = Movie::current(app.engine());
    const std::size_t steps = editor::EditHistory::of(app.engine()).undo_steps();
    app.load_slot(3);
    EXPECT_EQ(Movie::current(app.engine()), mine);
    EditorApp::expect_consistent(app.engine(), 2);
    EXPECT_EQ(app.text("NowLoadLog/NowLoadTxt"), said);
    EXPECT_EQ(editor::EditHistory::of(app.engine()).undo_steps(), steps) << "no step for a load that changed nothing";
    app.load_slot(2);
    EXPECT_EQ(Movie::current(app.engine()), sample_movie(3, 1));
    app.press("LoadWin/NoBt1");
    app.press("UndoButton");
    EXPECT_EQ(Movie::current(app.engine()), mine);
    EditorApp::expect_consistent(app.engine(), 2);
  }
}

}  // namespace
}  // namespace vantorel::testing
