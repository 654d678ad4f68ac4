// Line breaking on the font the app draws with: between words, never inside one; a word that
// does not fit and a text with too many lines are set smaller, then cut with an ellipsis.
#include <gtest/gtest.h>

#include <map>

#include "scene/backend/backend.h"
#include "scene/backend/sdl_handles.h"
#include "scene/backend/text_layout.h"

namespace vantorel::scene {
namespace {

class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    std::string error;
    ASSERT_TRUE(find_cjk_font(file_, error)) << error;
  }
  void TearDown() override {
    fonts_.clear();
    TTF_Quit();
  }
  TTF_Font* font(int px) {
    auto& f = fonts_[px];
    if (!f) f.reset(TTF_OpenFontIndex(file_.path.c_str(), px, file_.face_index));
    return f.get();
  }
  int width(const std::string& s, int px) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font(px), s.c_str(), &w, &h);
    return w;
  }
  TextLayout make(const std::string& text, int px, TextFit fit) {
    return TextLayout::make([this](int size) { return font(size); }, px, text, fit);
  }
  static std::vector<std::string> texts(const TextLayout& l) {
    std::vector<std::string> out;
    for (const auto& line : l.lines) out.push_back(line.text);
    return out;
  }
  FontFile file_;
  std::map<int, TtfFontHandle> fonts_;
};

using Lines = std::vector<std::string>;

TEST_F(Layout, LinesBreakBetweenWordsAndBetweenJapaneseCharacters) {
  struct Case {
    const char* text;
    int px;
    int wrap;  // box width in pixels
    Lines expected;
  };
  const int w15 = width("Distance Change", 15);
  // Japanese characters are each one em wide: 20 px at 20 px.
  const int em20 = width("あ", 20);
  ASSERT_EQ(width("あいうえお", 20), 5 * em20) << "the test counts in whole characters";
  const int underscores = std::max({width("weapon_Tank_", 15), width("guided_bullet_", 15), width("hit", 15)});
  ASSERT_GT(width("weapon_Tank_guided_", 15), underscores);
  ASSERT_GT(width("guided_bullet_hit", 15), underscores);
  const int two_words = std::max(width("hit big", 15), width("bullets", 15));
  ASSERT_GT(width("hit big bullets", 15), two_words);
  const int katakana = width("グレネードランチャー", 15);
  ASSERT_LE(width("M320_Hit", 15), katakana);
  const Case cases[] = {
      {"Distance Change", 15, w15, {"Distance Change"}},
      {"Distance Change", 15, w15 - 1, {"Distance", "Change"}},
      {"hit big  bullets ", 15, two_words, {"hit big", "bullets"}},
      {"weapon_Tank_guided_bullet_hit", 15, underscores, {"weapon_Tank_", "guided_bullet_", "hit"}},
      {"これは折り返しを確かめる文です。", 20, 8 * em20, {"これは折り返しを", "確かめる文です。"}},
      // A closing mark never begins a line, an opening bracket never ends one.
      {"あいうえお。かきくけこ", 20, 5 * em20, {"あいうえ", "お。かきく", "けこ"}},
      {"あいう「かきく」", 20, 4 * em20, {"あいう", "「かき", "く」"}},
      {"グレネードランチャーM320_Hit", 15, katakana, {"グレネードランチャー", "M320_Hit"}},
      {"first\n\nthird", 15, 0, {"first", "", "third"}},
  };
  for (const Case& c : cases) {
    const TextLayout l = make(c.text, c.px, {c.wrap, 0});
    EXPECT_EQ(texts(l), c.expected) << c.text << " in " << c.wrap << " px";
    EXPECT_EQ(l.px, c.px) << c.text << ": every word fits, so nothing is set smaller";
    for (const auto& line : l.lines) EXPECT_LE(line.width, c.wrap > 0 ? c.wrap : 1 << 30) << c.text;
  }
}

TEST_F(Layout, AWordWiderThanTheBoxIsSetSmallerOrCutNeverBroken) {
  ASSERT_GT(width("DistanceChange2", 15), 80) << "the frame label's box is 80 px wide";
  ASSERT_LE(width("DistanceChange2", 9), 80);
  const TextLayout shrunk = make("DistanceChange2", 15, {80, 2});
  EXPECT_EQ(texts(shrunk), Lines{"DistanceChange2"});
  EXPECT_LT(shrunk.px, 15);
  EXPECT_GE(shrunk.px, TextLayout::min_px(15));
  EXPECT_EQ(TextLayout::min_px(15), 9);
  EXPECT_LE(shrunk.width, 80);
  EXPECT_EQ(shrunk.line_skip, TTF_FontLineSkip(font(shrunk.px))) << "lines are spaced for the smaller size";

  // Too long even at the smallest size: cut, and the cut shows.
  ASSERT_GT(width("Antidisestablishmentarianism", 9), 80);
  const TextLayout cut = make("Antidisestablishmentarianism", 15, {80, 0});
  ASSERT_EQ(cut.lines.size(), 1u);
  EXPECT_EQ(cut.px, 9);
  EXPECT_EQ(cut.lines[0].text.rfind("Antidis", 0), 0u) << cut.lines[0].text;
  EXPECT_EQ(cut.lines[0].text.substr(cut.lines[0].text.size() - 3), "\xE2\x80\xA6") << cut.lines[0].text;
  EXPECT_LE(cut.lines[0].width, 80);

  // One long word among short ones: the whole text is set at the size at which that word fits.
  const TextLayout mixed = make("hit DistanceChange far", 15, {80, 0});
  EXPECT_EQ(texts(mixed)[1], "DistanceChange") << "the long word keeps a line of its own";
  EXPECT_LT(mixed.px, 15);
}

TEST_F(Layout, MoreLinesThanAllowedAreSetSmallerThenCutWithAnEllipsis) {
  const int wrap = width("あいうえお", 20);
  // At 20 px five characters fit a line and three lines would be needed; at 16 px six fit.
  const TextLayout fitted = make("あいうえおかきくけこさし", 20, {wrap, 2});
  EXPECT_EQ(fitted.px, 16) << "set smaller until two lines hold it";
  EXPECT_EQ(texts(fitted), (Lines{"あいうえおか", "きくけこさし"})) << "nothing is cut";

  // At 12 px, the smallest for 20 px, eight characters fit a line: still three lines.
  const TextLayout cut = make("あいうえおかきくけこさしすせそたちつてと", 20, {wrap, 2});
  EXPECT_EQ(cut.px, 12) << "the smallest size for 20 px";
  ASSERT_EQ(cut.lines.size(), 2u);
  EXPECT_EQ(cut.lines[0].text, "あいうえおかきく");
  EXPECT_EQ(cut.lines[1].text.rfind("けこさ", 0), 0u) << cut.lines[1].text;
  EXPECT_EQ(cut.lines[1].text.substr(cut.lines[1].text.size() - 3), "\xE2\x80\xA6") << cut.lines[1].text;
  for (const auto& line : cut.lines) EXPECT_LE(line.width, wrap);
  EXPECT_EQ(cut.height, 2 * cut.line_skip);

  EXPECT_EQ(make("あいうえおかきくけこさし", 20, {wrap, 0}).lines.size(), 3u) << "no limit without max_lines";
}

}  // namespace
}  // namespace vantorel::scene
