// The desktop keys in the editor, pressed through the input queue as the window's keys come:
// Escape closes, Return confirms, Space plays, Delete removes the current frame, Ctrl+S and
// Ctrl+O open the save and load windows, Ctrl+E the export window, F12 shows the log; Return
// and Space start from the title; the arrows and Delete work in a frame's full-size view.
#include <gtest/gtest.h>

#include <functional>

#include "editor/frame_strip.h"
#include "editor/select_bt.h"
#include "preview/preview_click.h"
#include "support/editor_fixture.h"
#include "support/movie_columns.h"
#include "support/saving_fixture.h"

namespace vantorel::testing {
namespace {

using editor::SelectBt;

TEST(KeyboardShortcuts, TheDesktopKeysDoWhatTheirButtonsDo) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // ending with the key
    std::function<void(SavingApp&)> check;
  };
  auto place = [](SavingApp& a, const char* name) { return a.object(name)->anchored_position(); };
  const std::vector<Case> cases = {
      {"Escape closes an open settings window", {"click BgmBt", "key Escape"},
       [&](SavingApp& a) { EXPECT_EQ(place(a, "BGMWin"), (scene::Vec2{5000, 0})); }},
      {"Escape closes the frame preview, which makes that frame current", {"add 74 L", "add 74 L", "frame 0", "frames 2", "key Escape"},
       [](SavingApp& a) {
         EXPECT_EQ(a.engine().find("Preview"), nullptr);
         EXPECT_EQ(editor::FrameStrip::of(a.engine()).current, 0);
       }},
      {"Escape closes only the topmost window", {"click SaveButton", "click S1Bt1", "key Escape"},
       [](SavingApp& a) {
         EXPECT_FLOAT_EQ(a.y("RewardWin"), -1300);
         EXPECT_FLOAT_EQ(a.y("SaveWin"), 0);
       }},
      {"Escape in the speech window closes it without saving", {"add 409 L", "type Hi", "key Escape"},
       [](SavingApp& a) {
         EXPECT_FLOAT_EQ(a.y("InputFWin"), -2500);
         EXPECT_EQ(texts(a.engine()).back(), "");
       }},
      {"Return in the speech window saves the text", {"add 409 L", "type Hi", "key Return"},
       [](SavingApp& a) {
         EXPECT_FLOAT_EQ(a.y("InputFWin"), -2500);
         EXPECT_EQ(texts(a.engine()).back(), "Hi");
       }},
      {"Return confirms the delete-all question", {"add 74 L", "click DeleteButton", "key Return"},
       [](SavingApp& a) {
         EXPECT_EQ(editor::Movie::of(a.engine()).size(), 0u);
         EXPECT_FLOAT_EQ(a.y("DeleteWin"), -2300);
       }},
      {"Return confirms the reward question", {"click SaveButton", "click S1Bt1", "key Return", "wait 1"},
       [](SavingApp& a) { EXPECT_NE(a.engine().find("AdOverlay"), nullptr) << "the rewarded video shows"; }},
      {"Return with no question open does nothing", {"add 74 L", "key Return"},
       [](SavingApp& a) { EXPECT_EQ(editor::Movie::of(a.engine()).size(), 1u); }},
      {"Delete removes the current frame", {"add 74 L", "add 1 L", "frame 0", "frames 2", "click Preview", "key Delete"},
       // 74, then 1 with the distance change in front of it and its reaction: 74 goes.
       [](SavingApp& a) { EXPECT_EQ(EditorApp::frames(a.engine()), (Frames{{281, 1}, {282, 1}, {1, 1}, {336, -1}})); }},
      {"Space plays the movie", {"add 74 L", "key Space", "frames 2"},
       [](SavingApp& a) { EXPECT_EQ(a.engine().scene_name(), "PlayMovie"); }},
      {"Space does nothing while a window covers the play button", {"add 74 L", "click SaveButton", "key Space", "frames 2"},
       [](SavingApp& a) { EXPECT_EQ(a.engine().scene_name(), "SelectMovie"); }},
      {"Ctrl+S opens the save window", {"key ctrl+s"}, [](SavingApp& a) { EXPECT_FLOAT_EQ(a.y("SaveWin"), 0); }},
      {"Ctrl+O opens the load window", {"key ctrl+o"}, [](SavingApp& a) { EXPECT_FLOAT_EQ(a.y("LoadWin"), 0); }},
      {"Ctrl+E opens the export window and Escape closes it", {"add 74 L", "key ctrl+e"},
       [&](SavingApp& a) {
         EXPECT_EQ(place(a, "ExportWin"), (scene::Vec2{0, 0}));
         a.run("key Escape");
         EXPECT_EQ(place(a, "ExportWin"), (scene::Vec2{0, 5000}));
       }},
      {"Ctrl+E does nothing while a window covers the export button", {"click SaveButton", "key ctrl+e"},
       [&](SavingApp& a) { EXPECT_EQ(place(a, "ExportWin"), (scene::Vec2{0, 5000})); }},
      {"S alone is not Ctrl+S", {"key s", "key ctrl+shift+s"}, [](SavingApp& a) { EXPECT_FLOAT_EQ(a.y("SaveWin"), -1300); }},
      {"Escape while an ad shows closes the ad, not the windows under it",
       {"click SaveButton", "click S1Bt1", "click RewardWin/YesBt1", "wait 1", "key Escape"},
       [](SavingApp& a) {
         EXPECT_EQ(a.engine().find("AdOverlay"), nullptr);
         EXPECT_FLOAT_EQ(a.y("RewardWin"), 0);
         EXPECT_FLOAT_EQ(a.y("SaveWin"), 0);
       }},
      {"F12 shows the log window and Escape closes it", {"key F12"},
       [](SavingApp& a) {
         EXPECT_EQ(a.object("DebugWindow")->local_position().x, 0);
         a.run("key Escape");
         EXPECT_EQ(a.object("DebugWindow")->local_position().x, 5000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavingApp app;
    for (const std::string& l : c.lines) app.run(l);
    c.check(app);
  }
}

// On the title the start button is the one thing to press: Return and Space press it.
TEST(KeyboardShortcuts, ReturnAndSpacePressStartOnTheTitle) {
  for (const char* key : {"Return", "Space"}) {
    SCOPED_TRACE(key);
    AppFixture app;
    app.wait(1);
    ASSERT_EQ(app.engine().scene_name(), "Title");
    app.run(std::string("key ") + key);
    app.step(3);
    EXPECT_EQ(app.engine().scene_name(), "SelectMovie");
  }
}

// The full-size view of a frame: Left and Right step through the frames (stopping at both
// ends), Escape keeps the frame stepped to as the current one, and Delete removes the frame
// shown and shows the one that takes its place, until none is left.
TEST(KeyboardShortcuts, TheArrowsStepThroughFramesAndDeleteRemovesTheOneShown) {
  auto shown = [](SavingApp& a) {
    preview::PreviewClick* p = preview::open_preview(a.engine());
    return p ? int(p->open_cut()) : -1;
  };
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int shown;  // the frame in the view afterwards, -1 for none
    Frames frames;
  } cases[] = {
      {"Right steps on", {"Right"}, 2, {{74, 1}, {74, 1}, {74, -1}, {74, 1}}},
      {"Left steps back", {"Left", "Left"}, 0, {{74, 1}, {74, 1}, {74, -1}, {74, 1}}},
      {"the first frame stays", {"Left", "Left", "Left"}, 0, {{74, 1}, {74, 1}, {74, -1}, {74, 1}}},
      {"the last frame stays", {"Right", "Right", "Right"}, 3, {{74, 1}, {74, 1}, {74, -1}, {74, 1}}},
      {"Delete removes the frame shown", {"Delete"}, 1, {{74, 1}, {74, -1}, {74, 1}}},
      {"Delete after a step", {"Right", "Delete"}, 2, {{74, 1}, {74, 1}, {74, 1}}},
      {"Delete of the last shows the one before", {"Right", "Right", "Delete"}, 2, {{74, 1}, {74, 1}, {74, -1}}},
      {"Delete until none is left", {"Delete", "Delete", "Delete", "Delete"}, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavingApp app;
    for (const char* l : {"add 74 L", "add 74 L", "add 74 R", "add 74 L", "frame 1", "frames 2"}) app.run(l);
    ASSERT_EQ(shown(app), 1);
    for (const std::string& k : c.keys) {
      app.run("key " + k);
      app.step(2);
    }
    EXPECT_EQ(shown(app), c.shown);
    EXPECT_EQ(EditorApp::frames(app.engine()), c.frames);
    if (c.shown >= 0) {
      app.run("key Escape");
      EXPECT_EQ(editor::FrameStrip::of(app.engine()).current, c.shown) << "the frame stepped to is the current one";
    }
  }
}

}  // namespace
}  // namespace vantorel::testing
