/*
 * Saves images as PNG files, loads them again and compares the pixels, then checks what a failed
 * save or load reports. One image is filled by hand, another is read back from a headless
 * renderer; both pass through save_png and then load_png on the same path. The tests write into
 * the fixture's directory, which exists only while one test runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "pixel_helpers.h"
#include "scene/backend/backend.h"

namespace vantorel::scene {
namespace {

namespace fs = std::filesystem;

class PngIo : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run in parallel out of each other's
    // directories.
    dir_ = fs::temp_directory_path() / ("vantorel_png_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PngIo, RoundTripKeepsPremultipliedPixelsExactly) {
  Image img(7, 5);
  int i = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x, ++i) {
      // For i = 10, a is 370 % 256 = 114, and the channels become 85, 38 and 0.
      const std::uint8_t a = std::uint8_t((i * 37) % 256);
      // Premultiplied: no channel above alpha.
      img.at(x, y) = Image::argb(a, std::uint8_t(a * 3 / 4), std::uint8_t(a / 3), std::uint8_t(i % 2 ? a : 0));
    }
  // The extremes of alpha. At alpha 1 a channel can only be 0 or 1, so a rounding error of one
  // step already shows.
  img.at(0, 0) = Image::argb(0, 0, 0, 0);
  img.at(1, 0) = Image::argb(255, 10, 200, 30);
  img.at(2, 0) = Image::argb(1, 1, 0, 1);
  const std::string path = (dir_ / "pixels.png").string();
  std::string error;
  ASSERT_TRUE(save_png(img, path, error)) << error;
  Image back;
  ASSERT_TRUE(load_png(path, back, error)) << error;
  // The size must be right before the loop may index the loaded image.
  ASSERT_EQ(back.width(), 7);
  ASSERT_EQ(back.height(), 5);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) EXPECT_EQ(back.at(x, y), img.at(x, y)) << x << "," << y;
}

TEST_F(PngIo, AFrameSavesAndLoadsAsTheSamePicture) {
  auto backend = testing::headless();
  ASSERT_TRUE(backend);
  Renderer& r = backend->renderer();
  r.begin_frame({30, 60, 90, 255});
  r.fill_rect(testing::box(10, 10, 100, 50), {250, 120, 0, 200});
  TextStyle style;
  r.draw_text("スクリーンショット", style, testing::box(10, 100, 600, 60));
  r.end_frame();
  const Image frame = r.read_pixels();
  const std::string path = (dir_ / "frame.png").string();
  std::string error;
  ASSERT_TRUE(save_png(frame, path, error)) << error;
  Image back;
  ASSERT_TRUE(load_png(path, back, error)) << error;
  ASSERT_EQ(back.width(), kCanvasWidth);
  ASSERT_EQ(back.height(), kCanvasHeight);
  EXPECT_TRUE(std::equal(frame.data(), frame.data() + std::size_t(kCanvasWidth) * kCanvasHeight, back.data()));
}

TEST_F(PngIo, ErrorsNameThePath) {
  std::ofstream(dir_ / "not_a.png") << "this is text, not a picture";
  for (const std::string& path : {(dir_ / "missing.png").string(), (dir_ / "not_a.png").string()}) {
    // A size of its own shows whether a failed load touched the target.
    Image out(3, 3, 7);
    std::string error;
    EXPECT_FALSE(load_png(path, out, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(out.width(), 3) << "the target is left alone";
  }
  std::string error;
  const std::string bad = (dir_ / "no_such_dir" / "x.png").string();
  EXPECT_FALSE(save_png(Image(2, 2), bad, error));
  EXPECT_NE(error.find(bad), std::string::npos) << error;
  // Cleared so that the last check cannot pass on the previous message.
  error.clear();
  EXPECT_FALSE(save_png(Image(), (dir_ / "empty.png").string(), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vantorel::scene
