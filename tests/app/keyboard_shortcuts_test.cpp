// The desktop keys in the editor, pressed through the input queue as the window's keys come:
// Escape closes, Return confirms, Space plays, Delete removes the current frame, Ctrl+S and
// Ctrl+O open the save and load windows, Ctrl+E the export window, F12 shows the log.
#include <gtest/gtest.h>

#include <functional>

#include "editor/frame_strip.h"
#include "editor/select_bt.h"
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

}  // namespace
}  // namespace vantorel::testing
