// Mirrored and reduced drawing: a picture drawn with flip_x is the picture reversed left to
// right, also for part of a texture and at a smaller output size.
#include <gtest/gtest.h>

#include "pixel_helpers.h"

namespace vantorel::scene::testing {
namespace {

// Left half red, right half blue, with a green column at x = 10.
// A render target, so it is drawn with nearest filtering and edges stay sharp.
TexturePtr halves() {
  auto t = std::make_shared<RenderTarget>(64, 32);
  Image& img = t->pixels();
  img.fill(Image::argb(255, 255, 0, 0));
  for (int y = 0; y < 32; ++y) {
    for (int x = 32; x < 64; ++x) img.at(x, y) = Image::argb(255, 0, 0, 255);
    img.at(10, y) = Image::argb(255, 0, 255, 0);
  }
  return t;
}

TEST(Mirror, FlippedDrawIsThePictureReversed) {
  auto b = headless();
  Renderer& r = b->renderer();
  auto tex = halves();
  r.begin_frame(Color::black());
  r.draw_texture(*tex, nullptr, {320, 160, 640, 320, 0, false, false}, Color::white(), BlendMode::Alpha);
  r.draw_texture(*tex, nullptr, {960, 160, 640, 320, 0, true, false}, Color::white(), BlendMode::Alpha);
  RectI left_half{0, 0, 32, 32};
  r.draw_texture(*tex, &left_half, {320, 520, 320, 320, 0, true, false}, Color::white(), BlendMode::Alpha);
  r.end_frame();
  Image shot = r.read_pixels();
  EXPECT_TRUE(near_rgb(shot, 50, 160, {255, 0, 0}));
  EXPECT_TRUE(near_rgb(shot, 600, 160, {0, 0, 255}));
  EXPECT_TRUE(near_rgb(shot, 690, 160, {0, 0, 255})) << "mirrored: blue on the left";
  EXPECT_TRUE(near_rgb(shot, 1230, 160, {255, 0, 0}));
  EXPECT_TRUE(near_rgb(shot, 640 + 640 - 10 * 10 - 5, 160, {0, 255, 0})) << "the green column moves to the other side";
  // Part of the texture, mirrored: the left (red) half with its green column near the right.
  EXPECT_TRUE(near_rgb(shot, 170, 520, {255, 0, 0}));
  EXPECT_TRUE(near_rgb(shot, 160 + 320 - 10 * 10 - 5, 520, {0, 255, 0}));
}

TEST(Mirror, SmallerOutputKeepsTheLayout) {
  auto b = headless();
  Renderer& r = b->renderer();
  ASSERT_TRUE(r.set_output_size(640, 360));
  auto tex = halves();
  r.begin_frame(Color::black());
  r.draw_texture(*tex, nullptr, {640, 360, 1280, 720, 0, true, false}, Color::white(), BlendMode::Alpha);
  r.end_frame();
  Image shot = r.read_pixels();
  ASSERT_EQ(shot.width(), 640);
  ASSERT_EQ(shot.height(), 360);
  EXPECT_TRUE(near_rgb(shot, 100, 180, {0, 0, 255}));
  EXPECT_TRUE(near_rgb(shot, 580, 180, {255, 0, 0}));
  EXPECT_TRUE(near_rgb(shot, 535, 180, {0, 255, 0})) << "ten output pixels per texel";
}

// A see-through video picture goes to the renderer converted and reversed in one pass.
TEST(Mirror, ASeeThroughRenderTargetMirroredKeepsItsColours) {
  auto b = headless();
  Renderer& r = b->renderer();
  auto t = std::make_shared<RenderTarget>(64, 32);
  Image& img = t->pixels();
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      img.at(x, y) = x < 32 ? Image::argb(128, 128, 0, 0) : Image::argb(255, 0, 0, 255);  // premultiplied
  r.begin_frame(Color::white());
  r.draw_texture(*t, nullptr, {320, 360, 640, 320, 0, false, false}, Color::white(), BlendMode::Alpha);
  r.draw_texture(*t, nullptr, {960, 360, 640, 320, 0, true, false}, Color::white(), BlendMode::Alpha);
  r.end_frame();
  Image shot = r.read_pixels();
  EXPECT_TRUE(near_rgb(shot, 100, 360, {255, 127, 127}, 3)) << "half red over white";
  EXPECT_TRUE(near_rgb(shot, 500, 360, {0, 0, 255}));
  EXPECT_TRUE(near_rgb(shot, 740, 360, {0, 0, 255})) << "mirrored: blue on the left";
  EXPECT_TRUE(near_rgb(shot, 1180, 360, {255, 127, 127}, 3)) << "and the see-through red on the right";
}

}  // namespace
}  // namespace vantorel::scene::testing
