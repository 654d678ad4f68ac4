/*
 * Draws the built-in clips to in-memory pixel buffers and checks the pictures rather than the
 * plans behind them. The tests build a clip from a catalogue row, open a stream, prepare it at a
 * size and then read frames, an order the stream itself enforces. Pixels are 32-bit values with
 * red, green and blue in the low three bytes. The checks rest on counting white pixels, finding
 * dark columns or comparing whole buffers, so no reference images are needed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/table/catalogue_table.h"
#include "media/builtin_clips.h"
#include "media/synth/synth_clips.h"
#include "synth_test_support.h"

namespace vantorel::media {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

using synth::testing::make_row;

// Pixels lie row by row with no padding, so the index is y * w + x. at() does no bounds check;
// callers keep x below w and y below h.
struct Frame {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;
  std::uint32_t at(int x, int y) const { return px[std::size_t(y) * w + x]; }
};

// Draws frame `index` of `media` at w x h; fails the test on any error.
Frame draw(const scene::ClipMedia& media, int w, int h, int index) {
  // The fill is neither white nor dark by the tests below, so a pixel the stream leaves unwritten
  // counts against the white ground and is not mistaken for a figure.
  Frame f{w, h, std::vector<std::uint32_t>(std::size_t(w) * h, 0x12345678)};
  auto s = media.open();
  std::string error;
  // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a failure the
  // frame is still returned, possibly holding the fill.
  EXPECT_TRUE(s->prepare(w, h, error)) << error;
  // A negative index counts back from the end: in a 45-frame clip, -1 becomes 44.
  if (index < 0) index = s->frame_count() + index;
  EXPECT_TRUE(s->read_frame(index, f.px.data(), w * 4, error)) << error;
  return f;
}

// Sums the three channels and ignores alpha. A grey of 60 gives 180 and is dark; pure red gives
// 255 and is not, so strongly coloured effects don't pass for figures.
bool dark(std::uint32_t p) {
  int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
  return r + g + b < 200;
}

// Columns holding dark pixels, as a fraction of the width: where the figures stand.
std::vector<double> dark_columns(const Frame& f) {
  // The break below stops at a column's first dark pixel, so each column is listed once, in rising
  // order. Column 80 of 320 gives 0.25, which makes different picture sizes comparable.
  std::vector<double> cols;
  for (int x = 0; x < f.w; ++x)
    for (int y = 0; y < f.h; ++y)
      if (dark(f.at(x, y))) {
        cols.push_back(double(x) / f.w);
        break;
      }
  return cols;
}

// Both bounds are exclusive. The default tolerance of 0.05 allows 64 pixels either side at width
// 1280, but only 16 at width 320.
bool has_dark_near(const std::vector<double>& cols, double x, double tol = 0.05) {
  for (double c : cols)
    if (c > x - tol && c < x + tol) return true;
  return false;
}

TEST(SynthClips, EveryCatalogueRowDrawsAtPreviewSize) {
  catalogue::CatalogueTable table;
  std::string error;
  const std::string path = catalogue::catalogue_path(VANTOREL_ASSET_DIR);
  ASSERT_TRUE(catalogue::load_catalogue(path, table, error)) << error;
  ASSERT_EQ(table.rows.size(), std::size_t(catalogue::kRowCount));
  auto library = make_builtin_clip_library(table, false);
  std::vector<std::uint32_t> px(320 * 180);
  for (const auto& row : table.rows) {
    SCOPED_TRACE("row " + std::to_string(row.row));
    auto media = library->find(*row.video_filename);
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->name(), *row.video_filename);
    EXPECT_EQ(media->origin(), "built-in");
    auto s = media->open();
    ASSERT_TRUE(s->prepare(320, 180, error)) << error;
    EXPECT_DOUBLE_EQ(s->frame_rate(), 30.0);
    // At 30 frames a second, these bounds hold a clip to between one and three seconds.
    EXPECT_GE(s->frame_count(), 30);
    EXPECT_LE(s->frame_count(), 90);
    // First, middle and last picture: a 45-frame clip is read at 0, 22 and 44.
    for (int i : {0, s->frame_count() / 2, s->frame_count() - 1}) {
      ASSERT_TRUE(s->read_frame(i, px.data(), 320 * 4, error)) << error;
      // Something is drawn, on a ground that stays mostly pure white.
      int inked = 0;
      // Each pixel that isn't exactly white adds one. Of the 57600 pixels, more than 50 and fewer
      // than 28800 may be inked, so both an empty picture and a flooded one fail.
      for (std::uint32_t p : px) inked += p != kWhite;
      EXPECT_GT(inked, 50) << "frame " << i;
      EXPECT_LT(inked, int(px.size()) / 2) << "frame " << i;
    }
  }
  // Rows 13 and 15 share a file name; the listed row answers for it.
  EXPECT_NE(library->find("s0016"), nullptr);
  EXPECT_EQ(library->find("s9999"), nullptr);
  EXPECT_EQ(library->find(""), nullptr);
}

TEST(SynthClips, SameRowSizeAndFrameGiveSamePixels) {
  auto media = make_synth_clip(make_row(131, "Long", "Weapon", "weapon GatlingGun", "ガトリングガン", "s0133", -3, 3), false);
  for (int index : {0, 20, 40}) {
    // Each draw opens its own stream, so equality here also shows that nothing carries over from
    // one stream to the next.
    Frame a = draw(*media, 640, 360, index);
    Frame b = draw(*media, 640, 360, index);
    EXPECT_EQ(a.px, b.px) << "frame " << index;
  }
  // A stream that goes back after a loop draws the same picture again.
  auto s = media->open();
  std::string error;
  ASSERT_TRUE(s->prepare(320, 180, error));
  std::vector<std::uint32_t> first(320 * 180), again(320 * 180), other(320 * 180);
  ASSERT_TRUE(s->read_frame(10, first.data(), 320 * 4, error));
  ASSERT_TRUE(s->read_frame(s->frame_count() - 1, other.data(), 320 * 4, error));
  ASSERT_TRUE(s->read_frame(10, again.data(), 320 * 4, error));
  EXPECT_EQ(first, again);
  // Without this, a stream that ignored the index and drew one fixed picture would pass the
  // equality check above.
  EXPECT_NE(first, other);
}

// First and last frames stand at the shared places, so consecutive clips join without a jump.
struct PlaceCase {
  const char* what;
  catalogue::CatalogueRow row;
  double left_start, right_start, left_end, right_end;  // figure centres as a fraction of the width
};

TEST(SynthClips, FiguresStartAndEndAtSharedPlaces) {
  // Offsets from the centre of the 1280-wide design space, turned into fractions: close figures
  // stand at about 0.39 and 0.61, far-apart ones at about 0.17 and 0.83.
  const double close_l = (640.0 - 140) / 1280, close_r = (640.0 + 140) / 1280;
  const double apart_l = (640.0 - 420) / 1280, apart_r = (640.0 + 420) / 1280;
  const PlaceCase cases[] = {
      {"close punch", make_row(74, "Short", "Combat", "punch Low", "パンチ小", "s0076"), close_l, close_r, close_l, close_r},
      {"apart sword", make_row(5, "Long", "Weapon", "Weapon Sword", "剣", "s0023", -3, 3), apart_l, apart_r, apart_l, apart_r},
      {"approach", make_row(120, "LongShort", "Move", "DistanceChange2", "距離変更近寄る 中", "s0122", 2, -2), apart_l, apart_r, close_l, close_r},
      {"move back", make_row(652, "Short", "Move", "move_back", "後方に移動", "s0536", -3, 3), close_l, close_r, apart_l, apart_r},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto media = make_synth_clip(c.row, false);
    for (int size : {320, 1280}) {
      Frame start = draw(*media, size, size * 9 / 16, 0);
      Frame end = draw(*media, size, size * 9 / 16, -1);
      auto s = dark_columns(start), e = dark_columns(end);
      EXPECT_TRUE(has_dark_near(s, c.left_start)) << size;
      EXPECT_TRUE(has_dark_near(s, c.right_start)) << size;
      EXPECT_TRUE(has_dark_near(e, c.left_end)) << size;
      EXPECT_TRUE(has_dark_near(e, c.right_end)) << size;
      // Nothing dark halfway between two far-apart figures at rest.
      if (c.left_start < 0.2) {
        // Only the far-apart starts (0.17) get here. The window runs from 0.4 to 0.6; close
        // figures, at 0.39 and 0.61, stand right at its edges and could reach into it.
        EXPECT_FALSE(has_dark_near(s, 0.5, 0.1)) << size;
      }
    }
  }
}

TEST(SynthClips, GroundStaysWhiteAtEverySize) {
  auto media = make_synth_clip(make_row(78, "Short", "Combat", "kick middle", "キック中段", "s0080"), false);
  for (auto [w, h] : {std::pair{320, 180}, std::pair{1280, 720}, std::pair{400, 400}, std::pair{16, 16}}) {
    Frame f = draw(*media, w, h, 10);
    int white = 0;
    for (std::uint32_t p : f.px) white += p == kWhite;
    EXPECT_EQ(f.at(0, 0), kWhite) << w << "x" << h;
    EXPECT_EQ(f.at(w - 1, 0), kWhite) << w << "x" << h;
    // The share of white is checked only on larger pictures: 320x180 needs more than 46080 white
    // pixels of 57600. At 16x16 there are just 256, so a few strokes weigh too much.
    if (w >= 320) {
      EXPECT_GT(white, int(f.px.size() * 8 / 10)) << w << "x" << h;
    }
  }
}

TEST(SynthClips, WordsFollowTheLanguage) {
  const catalogue::CatalogueRow rows[] = {
      make_row(213, "Text", "Lines", "Thank you", "テキスト ありがとう", "s0215"),
      make_row(33, "Text", "Text", "Text story1", "ストーリーテキスト導入1", "s0036"),
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    Frame en = draw(*make_synth_clip(row, false), 320, 180, 30);
    Frame ja = draw(*make_synth_clip(row, true), 320, 180, 30);
    EXPECT_NE(en.px, ja.px);
  }
  // The shown words are the name without its "Text" label: the same words with or without it.
  Frame labelled = draw(*make_synth_clip(make_row(213, "Text", "Lines", "Thank you", "テキスト ありがとう", "s0215"), true), 320, 180, 30);
  // Same row and language with the label left out of the Japanese name. Equal pixels show that the
  // label affects neither the words nor their layout.
  Frame bare = draw(*make_synth_clip(make_row(213, "Text", "Lines", "Thank you", "ありがとう", "s0215"), true), 320, 180, 30);
  EXPECT_EQ(labelled.px, bare.px);
}

TEST(SynthClips, StreamRejectsBadRequests) {
  auto media = make_synth_clip(make_row(1, "Long", "Beam", "Ki bullet1", "球状気弾", "s0010", -3, 3), false);
  auto s = media->open();
  std::string error;
  std::vector<std::uint32_t> px(64 * 64);
  // Reading before any successful prepare must fail, as the stream has no size yet.
  EXPECT_FALSE(s->read_frame(0, px.data(), 64 * 4, error));
  // One below the smallest width, one above the largest height, and empty. The error is cleared
  // each time so that text from an earlier call can't satisfy the search for the clip's name.
  for (auto [w, h] : {std::pair{15, 100}, std::pair{100, 4097}, std::pair{0, 0}}) {
    error.clear();
    EXPECT_FALSE(s->prepare(w, h, error));
    EXPECT_NE(error.find("s0010"), std::string::npos) << error;
  }
  // Succeeds on the same stream after three refusals, so a failed prepare must not leave it
  // unusable.
  ASSERT_TRUE(s->prepare(64, 64, error));
  // Frames run from 0 to frame_count() - 1, so the count itself is already out of range. The
  // stride is in bytes: 32 * 4 is half of what a 64-pixel row needs.
  EXPECT_FALSE(s->read_frame(s->frame_count(), px.data(), 64 * 4, error));
  EXPECT_FALSE(s->read_frame(-1, px.data(), 64 * 4, error));
  EXPECT_FALSE(s->read_frame(0, px.data(), 32 * 4, error));
  // A padded stride and an odd one both draw the same picture as a tight one.
  std::vector<std::uint32_t> tight(64 * 64);
  ASSERT_TRUE(s->read_frame(5, tight.data(), 64 * 4, error));
  // Sized in bytes for the larger stride, 281 * 64 plus 8 spare. With stride 281, row 1 starts at
  // byte 281, off a 4-byte boundary, so rows can't be assumed to be aligned for 32-bit writes.
  std::vector<unsigned char> padded(std::size_t(70 * 4 + 1) * 64 + 8);
  for (int stride : {70 * 4, 70 * 4 + 1}) {
    ASSERT_TRUE(s->read_frame(5, reinterpret_cast<std::uint32_t*>(padded.data()), stride, error)) << error;
    // Compares only the 256 picture bytes of each row; what the stream does with the padding is
    // left open.
    for (int y = 0; y < 64; ++y)
      ASSERT_EQ(0, std::memcmp(padded.data() + std::size_t(y) * stride, tight.data() + y * 64, 64 * 4)) << "stride " << stride << " row " << y;
  }
}

}  // namespace
}  // namespace vantorel::media
