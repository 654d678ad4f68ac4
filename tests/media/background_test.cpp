/*
 * Checks the painted backdrops by measuring their pixels instead of comparing them with stored
 * pictures. A parameterised suite runs the same tests for indexes 1 to 6, and a shared helper
 * boils a picture down to brightness, spread, number of colours and opacity. Plain tests then look
 * at the set as a whole, at indexes and sizes out of range, and at the blank picture. Each test
 * paints what it needs, so their order does not matter.
 */
#include "media/background.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace vantorel::media {
namespace {

// Weighted brightness of an ARGB pixel, from 0 to 255 because the weights add up to 1. Alpha plays
// no part.
double luma(std::uint32_t px) {
  return 0.299 * ((px >> 16) & 255) + 0.587 * ((px >> 8) & 255) + 0.114 * (px & 255);
}

struct Stats {
  double mean = 0, stddev = 0;
  std::size_t colours = 0;
  bool opaque = true;
};

// Gathers everything in one pass. The image must not be empty, as the sums are divided by its
// pixel count; callers assert that first.
Stats stats(const scene::Image& img) {
  Stats st;
  double sum = 0, sq = 0;
  std::set<std::uint32_t> colours;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      std::uint32_t px = img.at(x, y);
      st.opaque = st.opaque && (px >> 24) == 255;
      double l = luma(px);
      sum += l;
      sq += l * l;
      colours.insert(px);
    }
  const double n = double(img.width()) * img.height();
  st.mean = sum / n;
  // The variance is the mean square less the squared mean. Rounding can push it just below zero
  // for a flat picture, which would make the root NaN, hence the clamp.
  st.stddev = std::sqrt(std::max(0.0, sq / n - st.mean * st.mean));
  st.colours = colours.size();
  return st;
}

struct Case {
  int index;
  const char* name;
  const char* path;
};

// GoogleTest finds this by argument type, so it must stay in the same namespace as the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BackgroundPicture : public testing::TestWithParam<Case> {};

TEST_P(BackgroundPicture, HasItsNameAndResourcePath) {
  EXPECT_EQ(background_name(GetParam().index), GetParam().name);
  EXPECT_EQ(background_resource_path(GetParam().index), GetParam().path);
}

// Shown through a multiply material: opaque, not flat, and light enough that dark figures read.
TEST_P(BackgroundPicture, IsAnOpaqueLightPictureWithDetail) {
  scene::Image img = paint_background(GetParam().index);
  ASSERT_EQ(img.width(), 1280);
  ASSERT_EQ(img.height(), 720);
  Stats st = stats(img);
  EXPECT_TRUE(st.opaque);
  EXPECT_GT(st.stddev, 8.0);
  EXPECT_GT(st.colours, 200u);
  EXPECT_GT(st.mean, 110.0) << "too dark for a multiply backdrop";
}

TEST_P(BackgroundPicture, IsTheSameEveryTimeAndScalesToAnySize) {
  scene::Image a = paint_background(GetParam().index);
  scene::Image b = paint_background(GetParam().index);
  ASSERT_FALSE(a.empty());
  // The length comes from the first picture alone, so the comparison relies on both having the
  // same size.
  EXPECT_TRUE(std::equal(a.data(), a.data() + std::size_t(a.width()) * a.height(), b.data()));

  // A small copy is the same picture: same overall brightness, same layout top to bottom.
  scene::Image small = paint_background(GetParam().index, 320, 180);
  ASSERT_EQ(small.width(), 320);
  ASSERT_EQ(small.height(), 180);
  EXPECT_TRUE(stats(small).opaque);
  EXPECT_NEAR(stats(small).mean, stats(a).mean, 3.0);
  // Four bands of 180 rows in the large picture match four of 45 in the small one: band 1 sets
  // rows 180 to 359 against 45 to 89. Each sum is divided by its own pixel count.
  for (int band = 0; band < 4; ++band) {
    double big = 0, little = 0;
    for (int y = band * 180; y < (band + 1) * 180; ++y)
      for (int x = 0; x < 1280; ++x) big += luma(a.at(x, y));
    for (int y = band * 45; y < (band + 1) * 45; ++y)
      for (int x = 0; x < 320; ++x) little += luma(small.at(x, y));
    EXPECT_NEAR(little / (45.0 * 320), big / (180.0 * 1280), 4.0) << "band " << band;
  }
}

INSTANTIATE_TEST_SUITE_P(All, BackgroundPicture,
                         testing::Values(Case{1, "GrayGround", "Img/Bg_img/bg_0001"}, Case{2, "BlueGround", "Img/Bg_img/bg_0002"},
                                         Case{3, "RockyArea", "Img/Bg_img/bg_0003"}, Case{4, "Stairs", "Img/Bg_img/bg_0004"},
                                         Case{5, "NightSky", "Img/Bg_img/bg_0005"}, Case{6, "Room", "Img/Bg_img/bg_0006"}));

TEST(BackgroundCatalog, SixPicturesThatDifferFromEachOther) {
  ASSERT_EQ(background_count(), 6);
  std::set<std::vector<std::uint32_t>> seen;
  for (int i = 1; i <= 6; ++i) {
    scene::Image img = paint_background(i, 64, 36);
    // The set compares whole pixel arrays, so two identical pictures would collapse into one
    // entry.
    seen.insert(std::vector<std::uint32_t>(img.data(), img.data() + 64 * 36));
  }
  EXPECT_EQ(seen.size(), 6u);
}

TEST(BackgroundCatalog, UnknownIndexOrSizeGivesAnEmptyPicture) {
  // Valid indexes start at 1, so 0 and 7 are the nearest misses on either side.
  for (int bad : {0, -1, 7}) {
    EXPECT_TRUE(paint_background(bad).empty()) << bad;
    EXPECT_EQ(background_name(bad), "") << bad;
    EXPECT_EQ(background_resource_path(bad), "") << bad;
  }
  EXPECT_TRUE(paint_background(1, 0, 720).empty());
  EXPECT_TRUE(paint_background(1, 1280, -5).empty());
}

TEST(BackgroundCatalog, BlankPictureIsTransparentBlack) {
  scene::Image blank = make_blank_picture(40, 30);
  ASSERT_EQ(blank.width(), 40);
  ASSERT_EQ(blank.height(), 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(blank.at(x, y), 0x00000000u);
  EXPECT_TRUE(make_blank_picture(0, 10).empty());
}

}  // namespace
}  // namespace vantorel::media
