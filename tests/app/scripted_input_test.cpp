// Script lines that stand for a person's input: what a person could not press is refused with
// a message that names why, keys carry their modifiers, a drag scrolls the palette, and a dump
// tells where each control is on screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/select_bt.h"
#include "scene/ui_system.h"
#include "support/movie_columns.h"
#include "support/saving_fixture.h"

namespace vantorel::testing {
namespace {

std::vector<int> rect_of(const nlohmann::json& dump, const std::string& path) {
  for (auto& o : dump["objects"])
    if (o["path"] == path) return o["screen_rect"].get<std::vector<int>>();
  ADD_FAILURE() << "no object " << path << " in the dump";
  return {};
}

// Each case reaches a state by lines that work, then gives a line that must fail with a message.
TEST(ScriptInput, WhatAPersonCouldNotPressIsRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> before;
    std::string line;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"click SaveButton"}, "click LoadButton", "LoadButton is covered by SaveWin"},
      {{"click SaveButton", "click S1Bt1", "click RewardWin/YesBt1", "wait 1"}, "click SaveWin/S1Bt2",
       "SaveWin/S1Bt2 is covered by AdOverlay"},
      {{"add 409 L"}, "add 74 L", "NearBt is covered by Canvas/InputFWin"},  // its tab, first
      {{"add 409 L"}, "add 400 L", "cannot be scrolled to: Canvas/ActBts1_A is covered by Canvas/InputFWin"},
      {{"add 0 L", "frame 0", "frames 2"}, "click PlayButton", "PlayButton is covered by Canvas/Preview"},
      {{}, "click SaveWin/S1Bt2", "SaveWin/S1Bt2 is off screen (its rectangle is at 550, 1640, 180 x 70"},
      {{}, "click BGMWin/Panel/BGMBt3", "BGMWin/Panel/BGMBt3 is off screen"},
      {{"add 0 L", "click PlayButton", "frames 3"}, "add 0 L", "the left add button of row 0 is in a hidden window (ActBts1_A)"},
      {{}, "click TopBar", "\"TopBar\" has no active control to press"},
      {{}, "click NoSuchThing", "no active object at \"NoSuchThing\""},
      {{}, "type hello", "no input field has focus to type into"},
      {{"add 409 L"}, "type bad \xFF bytes", "the text to type is not valid UTF-8"},
      {{}, "drag ActBts1_A 0 nan", "drag needs an object path and a move in canvas pixels"},
      {{"click SaveButton"}, "drag ActBts1_A 0 -300", "ActBts1_A is covered by SaveWin"},
      {{}, "key hyper+z", "unknown modifier \"hyper\""},
      {{}, "key Blah", "unknown key \"Blah\""},
      {{}, "drop", "drop needs a file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SavingApp app;
    for (const std::string& l : c.before) app.run(l);
    std::string error;
    EXPECT_FALSE(app.try_run(c.line, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(ScriptInput, KeysArriveWithTheirModifiers) {
  struct Case {
    const char* line;
    const char* key;
    unsigned mods;
  };
  const Case cases[] = {
      {"key Escape", "Escape", 0},
      {"key Return", "Return", 0},
      {"key space", "Space", 0},
      {"key Delete", "Delete", 0},
      {"key F11", "F11", 0},
      {"key ctrl+z", "Z", scene::kModCtrl},
      {"key ctrl+shift+z", "Z", scene::kModCtrl | scene::kModShift},
      {"key alt+F4", "F4", scene::kModAlt},
  };
  AppFixture app;  // on the title, where only Return does something: it presses START
  app.step(2);
  std::vector<scene::KeyPress> got;
  app.engine().ui().key_down.subscribe([&](scene::KeyPress& k) { got.push_back(k); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    got.clear();
    app.run(c.line);
    ASSERT_EQ(got.size(), 1u) << "one press (the release is not a press)";
    EXPECT_EQ(got[0].key, c.key);
    EXPECT_EQ(got[0].mods, c.mods);
  }
  EXPECT_EQ(app.engine().scene_name(), "SelectMovie");
}

TEST(ScriptInput, DragScrollsThePaletteAndAddScrollsToItsRow) {
  SavingApp app;
  scene::Object* list = app.object("Canvas/ActBts1_A/ActBts1Cont");
  ASSERT_NE(list, nullptr);
  ASSERT_FLOAT_EQ(list->anchored_position().y, 0);
  app.run("drag ActBts1_A 0 -300");  // the pointer goes up: the list follows it
  EXPECT_NEAR(list->anchored_position().y, 300, 0.01);
  app.run("drag ActBts1_A 0 100");
  EXPECT_NEAR(list->anchored_position().y, 200, 0.01);
  app.run("drag ActBts1_A 0 5000");
  EXPECT_NEAR(list->anchored_position().y, 0, 0.01) << "the top of the list stops at the top of the view";
  EXPECT_TRUE(clips(app.engine()).empty()) << "a drag presses nothing";

  // The last row of the tab: add turns the wheel until its button shows, then clicks it.
  app.run("add 654 L");
  const auto& num = clips(app.engine());
  EXPECT_NE(std::find(num.begin(), num.end(), 654), num.end());
  EXPECT_GT(list->anchored_position().y, 9000) << "the list went far down";
}

// Where a click lands, for outside tools driving the real window: pixels of the 1280x720
// canvas, origin top left; nothing for what cannot be hit.
TEST(ScriptInput, DumpsGiveEachControlItsScreenRectangle) {
  SavingApp app;
  auto d = app.dump();
  EXPECT_EQ(rect_of(d, "Canvas/TopBar/PlayButton"), (std::vector<int>{7, 11, 68, 58}));
  EXPECT_EQ(rect_of(d, "Canvas/TopBar/SaveButton"), (std::vector<int>{81, 11, 68, 58}));
  EXPECT_EQ(rect_of(d, "Canvas/TopBar/ExportButton"), (std::vector<int>{229, 11, 68, 58}));
  EXPECT_EQ(rect_of(d, "Canvas/ExportWin/ExportBt"), (std::vector<int>{0, 0, 0, 0})) << "the export window is closed";
  EXPECT_EQ(rect_of(d, "Canvas/NearBt"), (std::vector<int>{83, 86, 114, 44}));
  EXPECT_EQ(rect_of(d, "Canvas/InputFWin/YesBt1"), (std::vector<int>{0, 0, 0, 0})) << "a closed window is off screen";
  EXPECT_EQ(rect_of(d, "SaveWin/S1Bt2"), (std::vector<int>{0, 0, 0, 0}));

  app.run("add 409 L");
  d = app.dump();
  EXPECT_EQ(rect_of(d, "Canvas/InputFWin/InputField"), (std::vector<int>{360, 308, 560, 64}));
  EXPECT_EQ(rect_of(d, "Canvas/InputFWin/YesBt1"), (std::vector<int>{395, 438, 230, 64}));
  app.run("click InputFWin/NoBt1");
  app.run("click SaveButton");
  EXPECT_EQ(rect_of(app.dump(), "SaveWin/S1Bt2"), (std::vector<int>{550, 340, 180, 70}));
}

}  // namespace
}  // namespace vantorel::testing
