/*
 * Draws and measures text on a headless backend and checks the results by dark pixels, by sizes
 * and by the bytes the text cache holds. The fixture draws one text per white frame and reads the
 * canvas back; the picture is then mostly reduced to an ink count and a bounding box, so the tests
 * do not depend on exact glyph shapes. Finding a font and cleaning UTF-8 need no renderer and are
 * tested outside the fixture.
 */
#include <gtest/gtest.h>

#include "scene/backend/sdl_renderer.h"

#include <filesystem>

#include "pixel_helpers.h"
#include "scene/backend/backend.h"
#include "scene/backend/utf8_text.h"

namespace vantorel::scene {
namespace {

using testing::box;

// The ink of dark text on white: how many pixels are dark and where they lie.
struct Ink {
  int count = 0;
  // The bounds start inside out, so the first dark pixel sets all four. Without ink they stay that
  // way, so check count before using them.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Looks at green alone, since white has it at 255 and black or red text at 0. Text so faint that
// green stays at 128 or more does not count as ink.
Ink ink(const Image& img, int threshold = 128) {
  Ink out;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if (testing::rgb_at(img, x, y).g >= threshold) continue;
      ++out.count;
      out.left = std::min(out.left, x);
      out.right = std::max(out.right, x);
      out.top = std::min(out.top, y);
      out.bottom = std::max(out.bottom, y);
    }
  return out;
}

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = testing::headless();
    // A fatal failure in SetUp keeps the test body from running, so the tests may use the backend
    // unchecked.
    ASSERT_TRUE(backend_);
  }
  Renderer& r() { return backend_->renderer(); }
  // Clears to white first, so each returned picture holds this text only and two calls can be
  // compared.
  Image draw(const std::string& text, const TextStyle& style, const DrawQuad& dst) {
    r().begin_frame(Color::white());
    r().draw_text(text, style, dst);
    r().end_frame();
    return r().read_pixels();
  }
  static TextStyle style(float px, bool wrap = true) {
    TextStyle s;
    s.font_px = px;
    s.wrap = wrap;
    return s;
  }
  std::unique_ptr<Backend> backend_;
};

// A text that keeps changing (the on-screen log grows by a line at a time) used to leave a large
// picture per version in the cache, hundreds of them: gigabytes (found by fuzzing the slot loader).
TEST_F(Text, CachedTextPicturesStayWithinTheirMemoryBudget) {
  // The cache counter belongs to SdlRenderer, not to the Renderer interface.
  auto* sdl = dynamic_cast<SdlRenderer*>(&r());
  ASSERT_NE(sdl, nullptr);
  std::string log;
  // Hides the box helper inside this test, so the quad is written out.
  const DrawQuad box{640, 360, 1200, 700};
  r().begin_frame(Color::white());
  for (int i = 0; i < 300; ++i) {
    // The log is longer on each pass, so no pass can reuse an earlier picture. The budget is
    // checked after each draw, in the open frame, so a passing excess would show too.
    log += "SaveSystem: slot 3 frame " + std::to_string(i) + ": side value 0 is not +1 or -1; reading +1\n";
    r().draw_text(log, style(20), box);
    ASSERT_LE(sdl->text_cache_bytes(), SdlRenderer::kTextCacheBytes) << "after " << i + 1 << " versions";
  }
  r().end_frame();
  EXPECT_GT(sdl->text_cache_bytes(), 0u) << "the newest text stays cached";
}

TEST(FindCjkFont, FindsAnExistingFontFile) {
  FontFile font;
  std::string error;
  ASSERT_TRUE(find_cjk_font(font, error)) << error;
  EXPECT_TRUE(std::filesystem::is_regular_file(font.path)) << font.path;
  EXPECT_GE(font.face_index, 0);
}

TEST_F(Text, JapaneseDrawsRealGlyphsThatDifferPerCharacter) {
  const DrawQuad where = box(100, 100, 400, 100);
  const Image a = draw("日本語", style(48), where);
  const Image b = draw("漢字体", style(48), where);
  const Ink ia = ink(a), ib = ink(b);
  EXPECT_GT(ia.count, 400);
  EXPECT_GT(ib.count, 400);
  // Counts pixels inside the box whose green differs by more than half the range, roughly ink in
  // one picture and paper in the other.
  int differing = 0;
  for (int y = 100; y < 200; ++y)
    for (int x = 100; x < 500; ++x)
      if (std::abs(testing::rgb_at(a, x, y).g - testing::rgb_at(b, x, y).g) > 128) ++differing;
  // Missing-glyph boxes would be the same for both strings.
  EXPECT_GT(differing, 300);
  EXPECT_GE(ia.left, 100);
  EXPECT_LE(ia.right, 500);
}

TEST_F(Text, MeasureGrowsWithTheTextAndWrapsAtTheWidth) {
  const TextStyle s = style(24);
  const Vec2 one = r().measure_text("あ", s, 0);
  const Vec2 two = r().measure_text("ああ", s, 0);
  const Vec2 three = r().measure_text("あああ", s, 0);
  EXPECT_GT(one.x, 10);
  EXPECT_GT(two.x, one.x);
  EXPECT_GT(three.x, two.x);
  EXPECT_GT(one.y, 20);
  // A wrap width of 0 sets no limit, so longer text adds width but no line.
  EXPECT_EQ(three.y, one.y);
  // Doubling the font size should about double the width; 1.5 leaves room for rounding.
  EXPECT_GT(r().measure_text("あ", style(48), 0).x, one.x * 1.5f);

  const std::string long_ja = "これは折り返しを確かめるための長い日本語の文章です。";
  const std::string long_en = "the quick brown fox jumps over the lazy dog again and again";
  for (const std::string& text : {long_ja, long_en}) {
    SCOPED_TRACE(text);
    const Vec2 free = r().measure_text(text, s, 0);
    const Vec2 wrapped = r().measure_text(text, s, 200);
    EXPECT_GT(free.x, 200);
    EXPECT_EQ(free.y, one.y);
    EXPECT_LE(wrapped.x, 200);
    EXPECT_GT(wrapped.x, 100) << "lines are filled, not broken early";
    EXPECT_GE(wrapped.y, 3 * one.y);
    EXPECT_EQ(r().measure_text(text, style(24, false), 200), free) << "no wrapping when the style says so";
  }
  // Always a break at '\n', with or without wrapping.
  EXPECT_EQ(r().measure_text("あ\nあ", style(24, false), 0).y, 2 * one.y);
  // The empty line between the two breaks counts as a full line, giving three.
  EXPECT_EQ(r().measure_text("あ\n\nあ", s, 500).y, 3 * one.y);
  EXPECT_EQ(r().measure_text("", s, 100), Vec2{});
}

TEST_F(Text, LinesAreAlignedInsideTheBox) {
  struct Case {
    HAlign h;
    VAlign v;
    float ink_x, ink_y;  // expected centre of the ink as a fraction of the box
  };
  // The targets are 0.1 and 0.9 rather than 0 and 1 because the ink has a size of its own: two
  // characters of 40 px are about 80 px wide, so at the left their centre lies near 40 / 600 =
  // 0.07.
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, 0.1f, 0.1f},    {HAlign::Center, VAlign::Middle, 0.5f, 0.5f},
      {HAlign::Right, VAlign::Bottom, 0.9f, 0.9f}, {HAlign::Right, VAlign::Top, 0.9f, 0.1f},
      {HAlign::Left, VAlign::Bottom, 0.1f, 0.9f},
  };
  const float bx = 200, by = 100, bw = 600, bh = 400;
  for (const Case& c : cases) {
    TextStyle s = style(40);
    s.halign = c.h;
    s.valign = c.v;
    const Ink i = ink(draw("日本", s, box(bx, by, bw, bh)));
    ASSERT_GT(i.count, 100);
    // Ink from 480 to 520 has its centre at 500, which gives (500 - 200) / 600 = 0.5.
    const float cx = ((i.left + i.right) / 2.0f - bx) / bw, cy = ((i.top + i.bottom) / 2.0f - by) / bh;
    EXPECT_NEAR(cx, c.ink_x, 0.08f) << int(c.h) << "/" << int(c.v);
    EXPECT_NEAR(cy, c.ink_y, 0.08f) << int(c.h) << "/" << int(c.v);
    EXPECT_GE(i.left, bx);
    EXPECT_LE(i.right, bx + bw);
  }
}

TEST_F(Text, WrappedTextStaysInItsBoxAndCentresEachLine) {
  TextStyle s = style(28);
  s.halign = HAlign::Center;
  const std::string text = "長い文章は箱の幅で折り返されて何行にもなります。";
  // 24 characters of 28 px come to about 672 px, so a box 240 px wide needs at least three lines.
  const Ink i = ink(draw(text, s, box(400, 100, 240, 400)));
  EXPECT_GE(i.left, 400);
  EXPECT_LE(i.right, 640);
  EXPECT_GT(i.bottom - i.top, 3 * 28) << "several lines";
  const Ink again = ink(draw(text, s, box(400, 100, 240, 400)));
  EXPECT_EQ(again.count, i.count) << "drawing from the cache gives the same picture";
}

TEST_F(Text, ColourAndAlphaApply) {
  TextStyle s = style(60);
  s.color = {255, 0, 0, 255};
  const Image red = draw("■", s, box(100, 100, 200, 100));
  s.color = {0, 0, 0, 100};
  const Image faint = draw("■", s, box(100, 100, 200, 100));
  // Pixels the glyph covers fully.
  const Ink core = ink(red);
  ASSERT_GT(core.count, 100);
  // Text, size and box are the same in both pictures, so the centre of the red glyph is also
  // inside the faint one.
  const int cx = (core.left + core.right) / 2, cy = (core.top + core.bottom) / 2;
  EXPECT_TRUE(testing::near_rgb(red, cx, cy, {255, 0, 0}, 3));
  // Black at alpha 100 over white leaves 255 - 100 = 155 in each channel.
  EXPECT_TRUE(testing::near_rgb(faint, cx, cy, {155, 155, 155}, 3));
}

TEST_F(Text, BrokenUtf8AndControlsDoNotCrash) {
  // Stray and cut-off sequences, a surrogate, an overlong form, a code point past U+10FFFF and
  // control characters. The string with a null byte needs its length given, or it would end at
  // that byte.
  const std::string cases[] = {
      "\xff", "\xc3", "abc\xe6\x97", "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80",
      std::string("a\0b", 3), "\t\r\n\x1b", "日本\xe8語", std::string(3000, '\x80'),
  };
  for (const std::string& text : cases) {
    r().begin_frame(Color::white());
    r().draw_text(text, style(20), box(0, 0, 300, 300));
    r().end_frame();
    const Vec2 size = r().measure_text(text, style(20), 300);
    EXPECT_GE(size.x, 0);
    EXPECT_LE(size.x, 300);
  }
  EXPECT_GT(r().measure_text("\xff", style(20), 0).x, 0) << "a broken byte shows as a replacement mark";
}

TEST_F(Text, EmptyTextDrawsNothing) {
  const Image img = draw("", style(30), box(0, 0, 400, 400));
  EXPECT_EQ(ink(img).count, 0);
}

TEST(CleanUtf8, ReplacesBrokenBytesAndNormalisesControls) {
  struct Case {
    std::string in, out;
  };
  const std::string mark = "?";  // the fonts have no U+FFFD
  // Each rejected byte gives one mark, not each sequence: e6 97 before an x gives two marks and
  // the x is kept. A carriage return with its line feed becomes one line break, a lone one also
  // becomes a break, a tab becomes a space, and the other controls here vanish.
  const Case cases[] = {
      {"日本語 abc", "日本語 abc"},
      {"\xff", mark},
      {"a\xc3", "a" + mark},
      {"\xe6\x97x", mark + mark + "x"},
      {"\xc0\xaf", mark + mark},              // overlong '/'
      {"\xed\xa0\x80", mark + mark + mark},   // surrogate half
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"a\r\nb\rc\td", "a\nb\nc d"},
      {std::string("x\0\x1b\x7fy", 5), "xy"},
  };
  for (const Case& c : cases) EXPECT_EQ(clean_utf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vantorel::scene
