// The editor's settings windows: music, background colour and picture, resolution, speech text.
#include <gtest/gtest.h>

#include "editor/select_bt.h"
#include "scene/input_event.h"
#include "scene/invoke.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"
#include "settings/bg_color.h"
#include "support/app_fixture.h"
#include "support/movie_columns.h"
#include "support/screen_pixels.h"

namespace vantorel::testing {
namespace {

using scene::Color;
constexpr Color kChosen{60, 255, 255, 255};

class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    f.step(2);
    f.press("StartBut");
    f.step(3);
    ASSERT_EQ(f.engine().scene_name(), "SelectMovie");
  }
  scene::Button& button(const std::string& name) {
    scene::Object* o = f.object(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->get_component<scene::Button>();
  }
  scene::ImageView& image(const std::string& path) { return *f.object(path)->get_component<scene::ImageView>(); }
  scene::ImageView& video() { return *f.engine().find_with_tag("VideoPre1")->get_component<scene::ImageView>(); }
  scene::Vec2 place(const std::string& name) { return f.object(name)->anchored_position(); }
  void reenter() {
    f.engine().load_scene("SelectMovie");
    f.step(3);
  }
  AppFixture f;
};

TEST_F(Editor, MusicHighlightFollowsTheChoice) {
  const char* names[] = {"BGMBtOff", "BGMBt0", "BGMBt1", "BGMBt2", "BGMBt3", "BGMBt4", "BGMBt5", "BGMBt6", "BGMBt7", "BGMBt8"};
  auto grey = [](int i) { return i % 2 == 0 ? Color{183, 183, 183, 255} : Color{140, 140, 140, 255}; };
  // A fresh start: no music, "BGMBtOff" marked, every other button grey.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(button(names[i]).normal_color, i == 0 ? kChosen : grey(i)) << names[i];
  EXPECT_EQ(editor::Movie::of(f.engine()).music(), -1);

  f.press("BgmBt");
  f.press("BGMBt3");
  f.step();
  EXPECT_EQ(editor::Movie::of(f.engine()).music(), 3);
  EXPECT_EQ(button("BGMBt3").normal_color, kChosen);
  EXPECT_EQ(button("BGMBtOff").normal_color, grey(0));
  f.press("BGMBtOff");
  f.step();
  EXPECT_EQ(editor::Movie::of(f.engine()).music(), -1);
  EXPECT_EQ(button("BGMBt3").normal_color, grey(4));
  EXPECT_EQ(button("BGMBt3").selected_color, kChosen);  // only the normal colour goes back

  // The choice survives a new entry into the editor and is marked again.
  f.press("BGMBt5");
  reenter();
  EXPECT_EQ(editor::Movie::of(f.engine()).music(), 5);
  EXPECT_EQ(button("BGMBt5").normal_color, kChosen);
}

TEST_F(Editor, OpeningOneSettingsWindowMovesTheOthersAway) {
  f.press("BgmBt");
  f.step();
  EXPECT_EQ(place("BGMWin"), (scene::Vec2{0, 0}));
  f.press("BgColorBt");
  f.step();
  EXPECT_EQ(place("BgClolorWin"), (scene::Vec2{0, 0}));
  EXPECT_EQ(place("BGMWin"), (scene::Vec2{5000, 0}));
  f.press("BgmBt");
  f.step();
  EXPECT_EQ(place("BgClolorWin"), (scene::Vec2{357, -4426}));
  f.press("BgmBt");  // the same button again closes its window
  f.step();
  EXPECT_EQ(place("BGMWin"), (scene::Vec2{5000, 0}));
  // Every window has a close control of its own.
  for (auto [open, win, close] : {std::tuple{"BgImgBt", "BgImgWin", "BgImgWin/Panel/CloseBt"},
                                  std::tuple{"VidResBt", "VidResWin", "VidResWin/Panel/CloseBt"},
                                  std::tuple{"BgColorBt", "BgClolorWin", "BgClolorWin/Panel/CloseBt"},
                                  std::tuple{"BgmBt", "BGMWin", "BGMWin/Panel/CloseBt"}}) {
    f.press(open);
    f.step();
    EXPECT_EQ(place(win), (scene::Vec2{0, 0})) << win;
    f.press(close);
    f.step();
    EXPECT_NE(place(win), (scene::Vec2{0, 0})) << win;
  }
}

TEST_F(Editor, ColourFirstStartThenChoicesAndPictures) {
  // First start: white, recorded as 1, the video view light grey.
  EXPECT_EQ(settings::BgColor::Bgcolor_Num, 1);
  EXPECT_EQ(video().color, (Color{221, 221, 221, 255}));
  EXPECT_EQ(image("VideoPre1Mask").color, Color::white());
  reenter();
  EXPECT_EQ(video().color, Color::white());

  // A picture: see-through material on the video view and the picture behind it.
  f.press("BgImgBt");
  f.press("Bg_img_0003");
  f.step();
  EXPECT_EQ(editor::SelectBt::Bg_img_Num, 3);
  ASSERT_TRUE(video().material);
  EXPECT_EQ(video().material->name, "Shader/AlphaMat1");
  ASSERT_TRUE(image("Bg_Img").texture);
  EXPECT_NE(image("Bg_Img").texture->name().find("bg_0003"), std::string::npos);
  // It comes back on the next entry, with the colour untouched.
  reenter();
  EXPECT_EQ(editor::SelectBt::Bg_img_Num, 3);
  ASSERT_TRUE(image("Bg_Img").texture);
  EXPECT_TRUE(video().material);

  // Cyan removes the picture and tints the three views.
  f.press("BgColorBt");
  f.press("BgColor3");
  f.step();
  EXPECT_EQ(editor::SelectBt::Bg_img_Num, 0);
  EXPECT_EQ(settings::BgColor::Bgcolor_Num, 3);
  EXPECT_FALSE(image("Bg_Img").texture);
  EXPECT_FALSE(video().material);
  for (auto* v : {&video(), &image("VideoPre1Mask"), &image("Bg_Img")}) EXPECT_EQ(v->color, (Color{0, 255, 255, 255}));

  // Transparent keeps the recorded number; an unknown number changes no colour.
  scene::call_method(f.engine(), "BgcolorMng", "BgColor", "BgColor_Click", -1);
  EXPECT_EQ(settings::BgColor::Bgcolor_Num, 3);
  EXPECT_EQ(video().color, Color::clear());
  scene::call_method(f.engine(), "BgcolorMng", "BgColor", "BgColor_Click", 42);
  EXPECT_EQ(video().color, Color::clear());
  // Picture number 0 stores 0 and changes no view.
  scene::call_method(f.engine(), "Bg_Img_Mnr", "Bg_Img_Sc", "Bg_Img_Click", 0);
  EXPECT_EQ(editor::SelectBt::Bg_img_Num, 0);
  EXPECT_FALSE(video().material);
}

// Each window marks the current choice as the screen shows it: the music window tints the
// chosen button; the colour and picture windows, whose buttons show the colours and pictures
// themselves, ring the chosen one. A background is a colour or a picture, never both.
TEST_F(Editor, WindowsMarkTheCurrentChoiceOnScreen) {
  const Rgb kRing{255, 150, 0}, kPanel{250, 250, 252};
  // What the screen shows just left of a button, where the ring would be.
  auto beside = [&](const std::string& button) {
    scene::DrawQuad q = f.engine().ui().screen_quad(*f.object(button));
    return rgb_at(screen(f), int(q.cx - q.w / 2 - 3), int(q.cy));
  };
  auto expect_ringed = [&](const char* open, const char* window, const std::string& prefix, int count, int chosen,
                           const char* when) {
    SCOPED_TRACE(std::string(window) + ", " + when);
    f.press(open);
    f.step();
    for (int i = 1; i <= count; ++i)
      EXPECT_EQ(beside(std::string(window) + "/Panel/" + prefix + std::to_string(i)), i == chosen ? kRing : kPanel)
          << prefix << i;
    f.press(std::string(window) + "/Panel/CloseBt");
    f.step();
  };
  auto expect_choice = [&](int colour, int picture, const char* when) {
    expect_ringed("BgColorBt", "BgClolorWin", "BgColor", 8, colour, when);
    expect_ringed("BgImgBt", "BgImgWin", "Bg_img_000", 6, picture, when);
  };

  expect_choice(1, 0, "a fresh start: white");
  f.press("BgColorBt");
  f.press("BgColor6");
  f.press("BgClolorWin/Panel/CloseBt");
  expect_choice(6, 0, "red chosen");
  f.press("BgImgBt");
  f.press("Bg_img_0004");
  f.press("BgImgWin/Panel/CloseBt");
  expect_choice(0, 4, "a picture takes the colour's place");
  reenter();
  expect_choice(0, 4, "after entering the editor again");
  f.press("BgColorBt");
  f.press("BgColor3");
  f.press("BgClolorWin/Panel/CloseBt");
  expect_choice(3, 0, "a colour takes the picture's place");
  reenter();
  expect_choice(3, 0, "after entering the editor again with a colour");

  // The music window: the chosen button in light cyan, the others in their greys.
  f.press("BgmBt");
  f.press("BGMBt7");
  // The pointer moves off the button it pressed, which it tints while over it.
  scene::InputEvent away;
  away.type = scene::InputEvent::Type::PointerMove;
  away.pos = {640, 700};
  f.engine().post_input(away);
  f.step();
  scene::Image shot = screen(f);
  auto corner = [&](const char* b) {
    scene::DrawQuad q = f.engine().ui().screen_quad(*f.object(std::string("BGMWin/Panel/") + b));
    return rgb_at(shot, int(q.cx - q.w / 2 + 4), int(q.cy - q.h / 2 + 4));
  };
  EXPECT_EQ(corner("BGMBt7"), (Rgb{60, 255, 255}));
  EXPECT_EQ(corner("BGMBtOff"), (Rgb{183, 183, 183}));
  EXPECT_EQ(corner("BGMBt0"), (Rgb{140, 140, 140}));
}

TEST_F(Editor, ResolutionChoicesAndTheirMarks) {
  struct Step {
    const char* press;  // a button, or null for TextureClick(arg)
    int arg;
    int w, h;
    Color bt1_normal, bt2_normal;
  };
  const Color g183{183, 183, 183, 255}, g140{140, 140, 140, 255};
  const Step steps[] = {
      {nullptr, 0, 320, 180, kChosen, g140},       // as the editor starts
      {"ScreenBt2", 1, 640, 360, g183, kChosen},
      {nullptr, 2, 1280, 720, g183, kChosen},      // no button marked or unmarked
      {nullptr, 7, 1280, 720, g183, kChosen},      // unknown: nothing changes
      {"ScreenBt1", 0, 320, 180, kChosen, g140},
  };
  f.press("VidResBt");
  for (const auto& s : steps) {
    if (s.press) f.press(s.press);
    else scene::call_method(f.engine(), "VidResManager", "VidResBt", "TextureClick", s.arg);
    f.step();
    SCOPED_TRACE(s.arg);
    EXPECT_EQ(editor::SelectBt::TexWidth_Num, s.w);
    EXPECT_EQ(editor::SelectBt::TexHeight_Num, s.h);
    EXPECT_EQ(button("ScreenBt1").normal_color, s.bt1_normal);
    EXPECT_EQ(button("ScreenBt2").normal_color, s.bt2_normal);
  }
  EXPECT_EQ(button("ScreenBt2").selected_color, kChosen);
  f.press("ScreenBt2");
  reenter();
  EXPECT_EQ(editor::SelectBt::TexWidth_Num, 320);
  EXPECT_EQ(button("ScreenBt1").normal_color, kChosen);
}

class SpeechWindow : public Editor {
 protected:
  static constexpr int kInputTextRow = 409;
  scene::Vec2 window() { return f.object("InputFWin")->anchored_position(); }
};

TEST_F(SpeechWindow, TypedTextGoesToTheNewestFrame) {
  f.run("add 0 L");
  f.run("add " + std::to_string(kInputTextRow) + " L");
  f.step(2);
  ASSERT_GE(texts(f.engine()).size(), 2u);
  EXPECT_EQ(window(), (scene::Vec2{0, 0}));
  f.run("type こんにちは、元気？");
  f.step();
  EXPECT_EQ(f.object("InputFWin/MirrorText")->get_component<scene::TextLabel>()->text, "こんにちは、元気？");
  f.press("InputFWin/YesBt1");
  f.step();
  EXPECT_EQ(texts(f.engine()).back(), "こんにちは、元気？");
  EXPECT_EQ(texts(f.engine()).front(), "");
  EXPECT_EQ(window(), (scene::Vec2{0, -2500}));
}

TEST_F(SpeechWindow, TextIsCutToEighteenCharacters) {
  f.run("add " + std::to_string(kInputTextRow) + " L");
  f.step(2);
  f.run("type あいうえおかきくけこさしすせそたちつてと");
  f.press("InputFWin/YesBt1");
  f.step();
  EXPECT_EQ(texts(f.engine()).back(), "あいうえおかきくけこさしすせそたちつ");
}

TEST_F(SpeechWindow, SavingWhenTheTimelineBecameEmptyOnlyCloses) {
  f.run("add " + std::to_string(kInputTextRow) + " L");
  f.step(2);
  f.run("type hi");
  // Every frame goes while the window is open. A person cannot do it (the window covers the
  // delete button), so the delete-all component is called directly.
  scene::call_method(f.engine(), "DelAllManager", "DelAllBt", "DeleteClick");
  f.step(2);
  ASSERT_EQ(editor::Movie::of(f.engine()).size(), 0u);
  f.press("InputFWin/YesBt1");
  f.step();
  EXPECT_TRUE(texts(f.engine()).empty());
  EXPECT_EQ(window(), (scene::Vec2{0, -2500}));
}

// The window opens with the last line selected, so that typing replaces it; Ctrl+A selects
// again; Backspace over a selection clears it; the keys that move the caret end it.
TEST_F(SpeechWindow, TheLastLineOpensSelectedAndTypingReplacesIt) {
  auto field = [&]() -> scene::InputField& { return *f.object("InputFWin/InputField")->get_component<scene::InputField>(); };
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // after the second speech action opened the window
    const char* saved;
  } cases[] = {
      {"typing replaces the selected line", {"type Bye"}, "Bye"},
      {"Backspace clears it", {"key Backspace", "type Yo"}, "Yo"},
      {"Right ends the selection: typing goes after it", {"key Right", "type !"}, "Hello!"},
      {"Ctrl+A selects what was typed", {"type abc", "key ctrl+a", "type x"}, "x"},
      {"Return keeps the selected line as it is", {}, "Hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.run("add " + std::to_string(kInputTextRow) + " L");
    f.run("type Hello");
    f.run("key Return");
    f.run("add " + std::to_string(kInputTextRow) + " L");
    f.step(2);
    EXPECT_EQ(field().text, "Hello");
    EXPECT_TRUE(field().selected_all);
    for (const std::string& l : c.lines) f.run(l);
    f.run("key Return");
    f.step();
    EXPECT_EQ(texts(f.engine()).back(), c.saved);
    EXPECT_EQ(window(), (scene::Vec2{0, -2500}));
  }
}

// A counter under the field says how much of the line is used, and a character refused at the
// limit is said there in red until the line is shorter again, in both languages.
class SpeechCounter : public ::testing::TestWithParam<std::string> {};

TEST_P(SpeechCounter, CountsAndSaysWhenTheLineIsFull) {
  const bool ja = GetParam() == "ja";
  AppFixture::Config c;
  c.lang = GetParam();
  AppFixture f(c);
  f.step(2);
  f.press("StartBut");
  f.step(3);
  auto count = [&] { return f.object("InputFWin/InputCount")->get_component<scene::TextLabel>(); };
  const Color normal{90, 96, 110, 255}, red{200, 40, 40, 255};
  const std::string full = ja ? "18 / 18　これ以上は入りません" : "18 / 18 · the line is full";
  f.run("add 409 L");
  f.step(2);
  EXPECT_EQ(count()->text, "0 / 18");
  f.run("type 元気？");
  f.step();
  EXPECT_EQ(count()->text, "3 / 18");
  EXPECT_EQ(count()->color, normal);
  f.run("type あいうえおかきくけこさしすせそたちつてと");
  f.step();
  EXPECT_EQ(count()->text, full);
  EXPECT_EQ(count()->color, red);
  f.run("type x");
  f.step();
  EXPECT_EQ(count()->text, full) << "a further character is refused the same way";
  f.run("key Backspace");
  f.step();
  EXPECT_EQ(count()->text, "17 / 18");
  EXPECT_EQ(count()->color, normal);
}

INSTANTIATE_TEST_SUITE_P(Both, SpeechCounter, ::testing::Values("en", "ja"));

// A press on "save text" while the input method still composes keeps the composition, as typed.
TEST_F(SpeechWindow, SavingWhileComposingKeepsTheComposition) {
  f.run("add " + std::to_string(kInputTextRow) + " L");
  f.step(2);
  f.run("type a");
  scene::InputEvent compose;
  compose.type = scene::InputEvent::Type::TextEditing;
  compose.text = "にほんご";
  f.engine().step({compose});
  ASSERT_EQ(f.object("InputFWin/InputField")->get_component<scene::InputField>()->composing, "にほんご");
  f.press("InputFWin/YesBt1");
  f.step();
  EXPECT_EQ(texts(f.engine()).back(), "aにほんご");
  EXPECT_EQ(window(), (scene::Vec2{0, -2500}));
}

}  // namespace
}  // namespace vantorel::testing
