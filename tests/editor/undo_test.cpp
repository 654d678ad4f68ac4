// Undo and redo of the editor's edits through the real editor scene: each add press, deletion,
// load and confirmed speech text is one step; undo brings back exactly the state before it.
#include <random>

#include "support/editor_fixture.h"
#include "support/movie_columns.h"
#include "support/saving_fixture.h"

#include "editor/edit_history.h"
#include "editor/frame_strip.h"
#include "editor/movie.h"
#include "settings/bg_color.h"
#include "storage/save_system.h"

namespace vantorel::testing {
namespace {

using editor::EditHistory;
using editor::SelectBt;

// What an undo must bring back, from a dump: the editor's process-wide fields and the timeline
// strip with its frame buttons (their labels, tints, places and numbers).
nlohmann::json editor_state(const nlohmann::json& dump) {
  nlohmann::json s;
  for (const char* part : {"SelectBt", "CharPos", "ActBt", "BgColor"}) s[part] = dump[part];
  s["strip"] = nlohmann::json::array();
  for (auto& o : dump["objects"]) {
    const std::string path = o["path"];
    if (path.find("B_View_Text") != std::string::npos || path.find("FrameCount") != std::string::npos) s["strip"].push_back(o);
  }
  return s;
}

// Equal states, or the places where they differ.
::testing::AssertionResult same_state(const nlohmann::json& got, const nlohmann::json& want) {
  if (got == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "differs at " << nlohmann::json::diff(want, got).dump();
}

EditHistory& history(AppFixture& app) { return EditHistory::of(app.engine()); }

// A single add press that appends an attack and its reaction is one step; so is each deletion.
TEST(Undo, OneAddPressWithItsReactionIsOneStep) {
  EditorApp app;
  const nlohmann::json empty = editor_state(app.dump());
  app.add(1, 'L');  // an axe blow: the right figure's reaction comes with it
  ASSERT_EQ(EditorApp::frames(app.engine()), (Frames{{1, 1}, {336, -1}}));
  const nlohmann::json two = editor_state(app.dump());
  app.add(409, 'L');
  app.run("type Ouch");
  app.press("InputFWin/YesBt1");
  ASSERT_EQ(texts(app.engine()), (std::vector<std::optional<std::string>>{"", "", "Ouch"}));
  EXPECT_EQ(history(app).undo_steps(), 3u) << "two add presses and the confirmed text";

  app.press("UndoButton");
  EXPECT_EQ(texts(app.engine()), (std::vector<std::optional<std::string>>{"", "", ""}));
  app.press("UndoButton");
  EXPECT_EQ(editor_state(app.dump()), two);
  app.press("UndoButton");
  EXPECT_EQ(EditorApp::frames(app.engine()), Frames{});
  EXPECT_EQ(editor_state(app.dump()), empty);
  EditorApp::expect_consistent(app.engine(), 0);
  EXPECT_FALSE(history(app).can_undo());

  app.press("RedoButton");
  EXPECT_EQ(EditorApp::frames(app.engine()), (Frames{{1, 1}, {336, -1}}));
  EXPECT_EQ(editor_state(app.dump()), two);
  EditorApp::expect_consistent(app.engine(), 2);
}

// A new edit after an undo drops the redo steps; the buttons say whether they can do anything.
TEST(Undo, ANewEditDropsTheRedoSteps) {
  EditorApp app;
  auto enabled = [&app](const char* b) { return app.object(b)->get_component<scene::Button>()->interactable; };
  EXPECT_FALSE(enabled("UndoButton"));
  EXPECT_FALSE(enabled("RedoButton"));
  app.add(74, 'L');
  app.add(6, 'R');
  EXPECT_TRUE(enabled("UndoButton"));
  app.run("key ctrl+z");
  EXPECT_EQ(EditorApp::frames(app.engine()), (Frames{{74, 1}}));
  EXPECT_TRUE(enabled("RedoButton"));
  app.add(45, 'R');
  EXPECT_FALSE(history(app).can_redo());
  EXPECT_FALSE(enabled("RedoButton"));
  const Frames now = EditorApp::frames(app.engine());
  app.run("key ctrl+y");  // nothing to redo
  EXPECT_EQ(EditorApp::frames(app.engine()), now);
  app.run("key ctrl+z");
  app.run("key ctrl+shift+z");
  EXPECT_EQ(EditorApp::frames(app.engine()), now);
}

// At most 100 steps are kept: the oldest go first.
TEST(Undo, KeepsTheLatestHundredSteps) {
  EditorApp app;
  nlohmann::json after_five;
  for (int i = 0; i < 105; ++i) {
    if (i % 2 == 0) app.add(74, 'L');
    else app.press("DeleteOneButton");
    if (i == 4) after_five = editor_state(app.dump());
  }
  EXPECT_EQ(history(app).undo_steps(), 100u);
  for (int i = 0; i < 100; ++i) app.press("UndoButton");
  EXPECT_FALSE(history(app).can_undo());
  EXPECT_EQ(editor_state(app.dump()), after_five);
  EXPECT_FALSE(app.try_press("UndoButton")) << "the button cannot be pressed with nothing to undo";
}

// Random edits, each remembered with the state it left; undo all, comparing the state at each
// step, then redo all.
TEST(Undo, RandomEditsUndoAndRedoToTheSameStates) {
  const int rows[] = {74, 6, 1, 5, 31, 137, 146, 45, 409};
  for (unsigned seed : {1u, 7u, 2026u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    EditorApp app(editor_config("en", seed));
    // Two slots to load from, and one left empty.
    sample_movie(5, 3).make_current(app.engine());
    app.engine().find("SaveManager")->get_component<storage::SaveSystem>()->SaveClick(1);
    sample_movie(2, 8).make_current(app.engine());
    app.engine().find("SaveManager")->get_component<storage::SaveSystem>()->SaveClick(2);
    // Back to the empty timeline the editor opened with, without a step.
    editor::Movie::of(app.engine()).clear();
    editor::Movie::of(app.engine()).set_music(-1);
    app.step(2);
    ASSERT_FALSE(history(app).can_undo());

    std::mt19937 rng(seed);
    std::vector<nlohmann::json> states{editor_state(app.dump())};
    std::vector<std::string> done;
    // A change of the state is one step; an edit that changed nothing is none.
    auto record = [&](const std::string& what) {
      nlohmann::json s = editor_state(app.dump());
      if (s == states.back()) return;
      states.push_back(std::move(s));
      done.push_back(what);
    };
    for (int i = 0; i < 40; ++i) {
      const int pick = int(rng() % 10);
      std::string what;
      if (pick < 5) {
        int row = rows[rng() % std::size(rows)];
        char side = rng() % 2 ? 'L' : 'R';
        if (row == 409) side = 'L';
        app.add(row, side);
        what = "add " + std::to_string(row) + side;
        if (row == 409 && app.object("InputFWin")->local_position().y == 0) {
          // The press and the confirmed text are two steps.
          record(what);
          app.run("type line " + std::to_string(i));
          app.press("InputFWin/YesBt1");
          what = "the text of line " + std::to_string(i);
        }
      } else if (pick < 7) {
        if (!editor::FrameStrip::of(app.engine()).buttons.empty()) {
          // Closing a frame's preview makes it the current frame: no step, but the state the
          // deletion starts from.
          app.run("frame " + std::to_string(rng() % editor::FrameStrip::of(app.engine()).buttons.size()));
          app.press("Preview");
          app.step();
          states.back() = editor_state(app.dump());
        }
        app.press("DeleteOneButton");
        what = "delete one";
      } else if (pick == 7) {
        app.press("DeleteButton");
        app.press("DeleteWin/YesBt1");
        what = "delete all";
      } else {
        const int slot = 1 + int(rng() % 3);
        app.press("LoadButton");
        app.press("LoadWin/YesBt" + std::to_string(slot));
        app.press("LoadWin/NoBt1");
        what = "load " + std::to_string(slot);
      }
      app.wait(2.1);  // notices gone
      record(what);
    }
    ASSERT_GT(done.size(), 10u);
    ASSERT_EQ(history(app).undo_steps(), done.size());
    for (std::size_t k = states.size() - 1; k > 0; --k) {
      app.press("UndoButton");
      app.step();
      EXPECT_TRUE(same_state(editor_state(app.dump()), states[k - 1])) << "undo of step " << k << ": " << done[k - 1];
    }
    EXPECT_FALSE(history(app).can_undo());
    for (std::size_t k = 1; k < states.size(); ++k) {
      app.run(k % 2 ? "key ctrl+y" : "key ctrl+shift+z");
      app.step();
      EXPECT_TRUE(same_state(editor_state(app.dump()), states[k])) << "redo of step " << k << ": " << done[k - 1];
    }
    EditorApp::expect_consistent(app.engine(), clips(app.engine()).size());
  }
}

// Undoing an add does not take back a music or colour chosen after it; undoing a load brings back
// the music the load replaced.
TEST(Undo, SettingsChosenAfterAnEditStayWhenItIsUndone) {
  SavingApp app;
  sample_movie(2, 7).make_current(app.engine());  // music 7
  app.save().SaveClick(1);
  editor::Movie::of(app.engine()).clear();
  editor::Movie::of(app.engine()).set_music(-1);
  app.step();
  app.add(74, 'L');
  app.press("BgmBt");
  app.press("BGMBt3");
  app.press("BgmBt");
  app.press("BgColorBt");
  app.press("BgColor5");
  app.press("BgColorBt");
  app.press("UndoButton");
  EXPECT_EQ(EditorApp::frames(app.engine()), Frames{});
  EXPECT_EQ(editor::Movie::of(app.engine()).music(), 3);
  EXPECT_EQ(settings::BgColor::Bgcolor_Num, 5);
  app.press("RedoButton");
  EXPECT_EQ(EditorApp::frames(app.engine()), (Frames{{74, 1}}));
  EXPECT_EQ(editor::Movie::of(app.engine()).music(), 3);

  app.load_slot(1);
  app.press("LoadWin/NoBt1");
  EXPECT_EQ(editor::Movie::of(app.engine()).music(), 7);
  app.press("UndoButton");
  EXPECT_EQ(EditorApp::frames(app.engine()), (Frames{{74, 1}}));
  EXPECT_EQ(editor::Movie::of(app.engine()).music(), 3);
  EXPECT_EQ(app.engine().find("BGMBt3")->get_component<scene::Button>()->normal_color, (scene::Color{60, 255, 255, 255}));
}

// The history belongs to the app, not the scene: it is there after playing the movie.
TEST(Undo, TheHistorySurvivesPlayingTheMovie) {
  SavingApp app;
  app.add(74, 'L');
  app.add(6, 'R');
  const nlohmann::json one = [&] {
    app.press("UndoButton");
    nlohmann::json s = editor_state(app.dump());
    app.press("RedoButton");
    return s;
  }();
  app.press("PlayButton");
  app.step(3);
  ASSERT_EQ(app.engine().scene_name(), "PlayMovie");
  for (int i = 0; i < 60 * 30 && app.engine().scene_name() != "SelectMovie"; ++i) {
    if (i % 30 == 0) app.run("key Escape");
    app.step();
  }
  ASSERT_EQ(app.engine().scene_name(), "SelectMovie");
  app.step(3);
  // The movie's end may bring an interstitial: closed as a person would.
  for (int i = 0; i < 60 * 10 && app.engine().find("AdOverlay"); ++i) {
    if (app.engine().find("AdCloseBt")) app.try_press("AdCloseBt");
    app.step();
  }
  EXPECT_EQ(history(app).undo_steps(), 2u);
  app.press("UndoButton");
  EXPECT_EQ(EditorApp::frames(app.engine()), (Frames{{74, 1}}));
  EXPECT_EQ(editor_state(app.dump())["SelectBt"]["Num_Arr"], one["SelectBt"]["Num_Arr"]);
  EditorApp::expect_consistent(app.engine(), 1);
}

}  // namespace
}  // namespace vantorel::testing
