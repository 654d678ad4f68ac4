/*
 * Draws small scenes through a backend without a window and checks chosen pixels of the picture
 * read back. Most tests go through the fixture's frame(), which begins a frame on a background,
 * runs the test's drawing and returns the finished picture. Tests that check what carries over
 * between frames, or what a read in mid-frame returns, call the renderer's steps themselves.
 * Expected colours are worked out by hand from the blend rule and compared within a small
 * tolerance, or exactly where no rounding is accepted.
 */
#include <gtest/gtest.h>

#include "pixel_helpers.h"
#include "scene/backend/backend.h"

namespace vantorel::scene {
namespace {

using testing::box;
using testing::near_rgb;
using testing::Rgb;
using testing::rgb_at;
using testing::solid_texture;

// GoogleTest builds a new fixture object for every TEST_F, so each test gets its own backend and
// no texture, clip or earlier frame leaks in from another.
class HeadlessRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = testing::headless();
    // A fatal failure in SetUp keeps the test body from running, so r() never dereferences a null
    // backend.
    ASSERT_TRUE(backend_);
  }
  Renderer& r() { return backend_->renderer(); }
  // Draws one frame on `background` with `draw` and returns it.
  template <class F>
  Image frame(Color background, F draw) {
    // The order matters: read_pixels() returns the last finished frame, so reading before
    // end_frame() would give the picture of the frame before.
    r().begin_frame(background);
    draw(r());
    r().end_frame();
    return r().read_pixels();
  }
  // Must stay alive for as long as a reference handed out by r() is in use.
  std::unique_ptr<Backend> backend_;
};

TEST(HeadlessBackend, HasCanvasSizeNoInputAndAcceptsAudio) {
  auto backend = testing::headless();
  ASSERT_TRUE(backend);
  EXPECT_FALSE(backend->has_window());
  EXPECT_EQ(backend->screen_width(), kCanvasWidth);
  EXPECT_EQ(backend->screen_height(), kCanvasHeight);
  std::vector<InputEvent> events;
  backend->poll_events(events);
  EXPECT_TRUE(events.empty());
  std::string error;
  // The callback leaves its buffer alone, as only the opening is under test, not any sound.
  EXPECT_TRUE(backend->open_audio([](std::int16_t*, int) {}, error)) << error;
  backend->close_audio();
}

TEST_F(HeadlessRenderer, FillRectBlendsItsColourOverTheBackground) {
  struct Case {
    Color fill;
    Rgb expected;
  };
  const Color bg{20, 40, 60, 255};
  // Each channel is fill x a + background x (1 - a). For the second case a = 128 / 255, about
  // 0.502, so blue is 255 x 0.502 + 60 x 0.498 = 158 and red is 20 x 0.498 = 10.
  const Case cases[] = {
      {{255, 0, 0, 255}, {255, 0, 0}},
      {{0, 0, 255, 128}, {10, 20, 158}},  // half of each
      {{255, 255, 255, 0}, {20, 40, 60}},
  };
  for (const Case& c : cases) {
    const Image img = frame(bg, [&](Renderer& r) { r.fill_rect(box(100, 100, 50, 40), c.fill); });
    ASSERT_EQ(img.width(), kCanvasWidth);
    ASSERT_EQ(img.height(), kCanvasHeight);
    EXPECT_TRUE(near_rgb(img, 125, 120, c.expected));
    // The rect covers x 100 to 149 and y 100 to 139. The probes at x = 99 and y = 140 are the
    // first pixels outside, so a rect off by one fails.
    EXPECT_TRUE(near_rgb(img, 100, 100, c.expected)) << "top-left corner is inside";
    EXPECT_TRUE(near_rgb(img, 99, 120, {20, 40, 60})) << "left of the rect";
    EXPECT_TRUE(near_rgb(img, 125, 140, {20, 40, 60})) << "below the rect";
    // The top byte is alpha: blending a see-through fill must not make the picture itself
    // see-through.
    EXPECT_EQ(img.at(125, 120) >> 24, 255u);
  }
}

TEST_F(HeadlessRenderer, RotatedFillCoversADiamond) {
  const Image img = frame(Color::black(), [](Renderer& r) {
    // The quad is given by its centre. Turned by 45 degrees, its corners lie 50 x 1.414 = 70.7
    // from the centre along the axes, so (465, 300) is covered. The point (445, 255) is 45 + 45 =
    // 90 away counted along both axes, beyond the diamond's edge.
    r.fill_rect({400, 300, 100, 100, 45}, Color::white());
  });
  EXPECT_TRUE(near_rgb(img, 400, 300, {255, 255, 255}));
  EXPECT_TRUE(near_rgb(img, 465, 300, {255, 255, 255})) << "the corner reaches 70 px out";
  EXPECT_TRUE(near_rgb(img, 445, 255, {0, 0, 0})) << "the square's old corner is empty";
}

TEST_F(HeadlessRenderer, TexturesAreTintedAndTheirPremultipliedAlphaIsHonoured) {
  struct Case {
    std::shared_ptr<Texture> texture;
    Color tint;
    Rgb expected;  // over a black background
  };
  // The tint scales the stored premultiplied colour, and its alpha scales the whole result. In the
  // last case white at alpha 128 is stored as 128, the tint keeps only green, and its own 128 /
  // 255 halves that to 64.
  const Case cases[] = {
      {solid_texture(4, 4, 255, 255, 255, 255), {255, 128, 0, 255}, {255, 128, 0}},
      {solid_texture(4, 4, 255, 200, 100, 50), Color::white(), {200, 100, 50}},
      // Half-transparent red: stored as (128, 128, 0, 0); drawn, half of full red.
      {solid_texture(4, 4, 128, 255, 0, 0), Color::white(), {128, 0, 0}},
      {solid_texture(4, 4, 255, 255, 255, 255), {255, 255, 255, 64}, {64, 64, 64}},
      {solid_texture(4, 4, 128, 255, 255, 255), {0, 255, 0, 128}, {0, 64, 0}},
  };
  for (const Case& c : cases) {
    const Image img = frame(Color::black(), [&](Renderer& r) {
      r.draw_texture(*c.texture, nullptr, box(300, 200, 40, 40), c.tint, BlendMode::Alpha);
    });
    EXPECT_TRUE(near_rgb(img, 320, 220, c.expected, 3));
    EXPECT_TRUE(near_rgb(img, 345, 220, {0, 0, 0}));
  }
}

TEST_F(HeadlessRenderer, MultiplyDarkensByTheSourceAndWhiteLetsTheBackgroundShow) {
  struct Case {
    const char* what;
    std::shared_ptr<Texture> texture;
    Rgb expected;  // over (200, 100, 50)
  };
  // The background is scaled by 1 - a + a x source. Half-transparent black gives 1 - 0.5 = 0.5, so
  // 200 becomes 100, while white gives 1 at any alpha. Fully transparent black must also give 1,
  // although its stored colour is zero.
  const Case cases[] = {
      {"white", solid_texture(4, 4, 255, 255, 255, 255), {200, 100, 50}},
      {"black", solid_texture(4, 4, 255, 0, 0, 0), {0, 0, 0}},
      {"grey", solid_texture(4, 4, 255, 128, 128, 128), {100, 50, 25}},
      {"yellow", solid_texture(4, 4, 255, 255, 255, 0), {200, 100, 0}},
      {"half-transparent white", solid_texture(4, 4, 128, 255, 255, 255), {200, 100, 50}},
      {"half-transparent black", solid_texture(4, 4, 128, 0, 0, 0), {100, 50, 25}},
      {"transparent", solid_texture(4, 4, 0, 0, 0, 0), {200, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Image img = frame({200, 100, 50, 255}, [&](Renderer& r) {
      r.draw_texture(*c.texture, nullptr, box(300, 200, 40, 40), Color::white(), BlendMode::Multiply);
    });
    EXPECT_TRUE(near_rgb(img, 320, 220, c.expected, 3));
  }
  // The same picture may be drawn both ways in one frame.
  auto black = solid_texture(4, 4, 255, 0, 0, 0);
  // One texture with two blend modes in the same frame: a copy prepared for one mode must not be
  // used for the other. Black at half tint leaves 255 x (1 - 128 / 255) = 127 on the left.
  const Image img = frame(Color::white(), [&](Renderer& r) {
    r.draw_texture(*black, nullptr, box(0, 0, 40, 40), {255, 255, 255, 128}, BlendMode::Multiply);
    r.draw_texture(*black, nullptr, box(100, 0, 40, 40), Color::white(), BlendMode::Alpha);
  });
  EXPECT_TRUE(near_rgb(img, 20, 20, {128, 128, 128}, 3)) << "a half tint halves the multiply";
  EXPECT_TRUE(near_rgb(img, 120, 20, {0, 0, 0}));
}

TEST_F(HeadlessRenderer, ClipLimitsDrawingUntilRemovedAndEachFrameStartsUnclipped) {
  auto tex = solid_texture(2, 2, 255, 0, 255, 0);
  const RectI clip{100, 100, 50, 50};
  Image img = frame(Color::black(), [&](Renderer& r) {
    r.set_clip(&clip);
    r.fill_rect(box(0, 0, kCanvasWidth, kCanvasHeight), {255, 0, 0, 255});
    // Drawn after the red fill, so green covers it for x below 125 and red remains from 125 to
    // 149. That tells the two draws apart inside the clip.
    r.draw_texture(*tex, nullptr, box(0, 0, 125, 720), Color::white(), BlendMode::Alpha);
    r.set_clip(nullptr);
    r.fill_rect(box(1000, 0, 10, 10), Color::white());
  });
  EXPECT_TRUE(near_rgb(img, 100, 100, {0, 255, 0}));
  EXPECT_TRUE(near_rgb(img, 130, 149, {255, 0, 0}));
  EXPECT_TRUE(near_rgb(img, 99, 120, {0, 0, 0}));
  EXPECT_TRUE(near_rgb(img, 150, 120, {0, 0, 0}));
  EXPECT_TRUE(near_rgb(img, 120, 150, {0, 0, 0}));
  EXPECT_TRUE(near_rgb(img, 50, 50, {0, 0, 0})) << "the texture was clipped too";
  EXPECT_TRUE(near_rgb(img, 1005, 5, {255, 255, 255})) << "no clip after set_clip(nullptr)";

  // A clip of zero width is not the same as a null clip: it must hide everything, not switch
  // clipping off.
  const RectI empty{10, 10, 0, 20};
  img = frame(Color::black(), [&](Renderer& r) {
    r.set_clip(&empty);
    r.fill_rect(box(0, 0, kCanvasWidth, kCanvasHeight), Color::white());
  });
  EXPECT_TRUE(near_rgb(img, 10, 15, {0, 0, 0})) << "an empty clip lets nothing through";

  // This frame ends with the clip still set. The next one draws at 0 to 9, wholly outside that
  // clip, so its white shows only if the clip was dropped in between.
  r().begin_frame(Color::black());
  r().set_clip(&clip);
  r().end_frame();
  img = frame(Color::black(), [&](Renderer& r) { r.fill_rect(box(0, 0, 10, 10), Color::white()); });
  EXPECT_TRUE(near_rgb(img, 5, 5, {255, 255, 255})) << "a clip left set does not carry into the next frame";
}

TEST_F(HeadlessRenderer, ClippedEnlargementsKeepPixelsTintAndBlending) {
  // A 2x2 checker shown 200 times larger, with the clip cutting well inside one source pixel.
  RenderTarget checker(2, 2);
  Image& px = checker.edit();
  px.at(0, 0) = px.at(1, 1) = Image::argb(255, 255, 255, 255);
  px.at(1, 0) = px.at(0, 1) = Image::argb(255, 0, 0, 0);
  // Each source pixel covers 200 x 200 on screen, so this clip, 150 to 249 both ways, crosses both
  // seams at 200. The four probes each land in a different source pixel, and a picture shifted or
  // rescaled to fit the clip would fail them.
  const RectI clip{150, 150, 100, 100};
  Image img = frame({0, 0, 255, 255}, [&](Renderer& r) {
    r.set_clip(&clip);
    r.draw_texture(checker, nullptr, box(0, 0, 400, 400), {255, 0, 0, 255}, BlendMode::Alpha);
  });
  EXPECT_TRUE(near_rgb(img, 160, 160, {255, 0, 0}, 0));
  EXPECT_TRUE(near_rgb(img, 240, 160, {0, 0, 0}, 0));
  EXPECT_TRUE(near_rgb(img, 160, 240, {0, 0, 0}, 0));
  EXPECT_TRUE(near_rgb(img, 240, 240, {255, 0, 0}, 0));
  EXPECT_TRUE(near_rgb(img, 140, 160, {0, 0, 255}, 0)) << "outside the clip";
  EXPECT_TRUE(near_rgb(img, 260, 240, {0, 0, 255}, 0)) << "outside the clip";

  // Checks the same cut with Multiply and a half tint: inside the strip white falls to about 127,
  // and at x = 290, still within the quad, it stays exactly white.
  const RectI strip{300, 10, 30, 30};
  auto black = solid_texture(1, 1, 255, 0, 0, 0);
  img = frame(Color::white(), [&](Renderer& r) {
    r.set_clip(&strip);
    r.draw_texture(*black, nullptr, box(0, 0, 1000, 700), {255, 255, 255, 128}, BlendMode::Multiply);
  });
  EXPECT_TRUE(near_rgb(img, 310, 20, {128, 128, 128}, 3));
  EXPECT_TRUE(near_rgb(img, 290, 20, {255, 255, 255}, 0));
}

TEST_F(HeadlessRenderer, RenderTargetsEnlargeWithHardEdges) {
  RenderTarget target(2, 2);
  Image& px = target.edit();
  px.at(0, 0) = px.at(1, 1) = Image::argb(255, 255, 255, 255);
  px.at(1, 0) = px.at(0, 1) = Image::argb(255, 0, 0, 0);
  const Image img = frame({255, 0, 0, 255}, [&](Renderer& r) {
    r.draw_texture(target, nullptr, box(200, 100, 8, 8), Color::white(), BlendMode::Alpha);
  });
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Each source pixel becomes a 4 x 4 block, white where x and y lie in the same half. The
      // tolerance of 0 rules out smoothing between blocks.
      const bool white = (x < 4) == (y < 4);
      const int v = white ? 255 : 0;
      EXPECT_TRUE(near_rgb(img, 200 + x, 100 + y, {v, v, v}, 0));
    }
}

TEST_F(HeadlessRenderer, SourceRectFlipAndRotationPickTheRightPixels) {
  // Left half red, right half blue.
  RenderTarget t(2, 1);
  t.edit().at(0, 0) = Image::argb(255, 255, 0, 0);
  t.edit().at(1, 0) = Image::argb(255, 0, 0, 255);
  // Selects only the blue pixel, so the 20-pixel quad must be blue at both ends, with no red drawn
  // in from its neighbour.
  const RectI right{1, 0, 1, 1};
  const Image img = frame(Color::black(), [&](Renderer& r) {
    r.draw_texture(t, nullptr, box(0, 0, 40, 20), Color::white(), BlendMode::Alpha);
    DrawQuad flipped = box(100, 0, 40, 20);
    flipped.flip_x = true;
    r.draw_texture(t, nullptr, flipped, Color::white(), BlendMode::Alpha);
    r.draw_texture(t, &right, box(200, 0, 20, 20), Color::white(), BlendMode::Alpha);
    // Turned a quarter clockwise, the left (red) end points up.
    r.draw_texture(t, nullptr, {400, 200, 40, 20, 90}, Color::white(), BlendMode::Alpha);
  });
  EXPECT_TRUE(near_rgb(img, 5, 10, {255, 0, 0}));
  EXPECT_TRUE(near_rgb(img, 35, 10, {0, 0, 255}));
  EXPECT_TRUE(near_rgb(img, 105, 10, {0, 0, 255}));
  EXPECT_TRUE(near_rgb(img, 135, 10, {255, 0, 0}));
  EXPECT_TRUE(near_rgb(img, 205, 10, {0, 0, 255}));
  EXPECT_TRUE(near_rgb(img, 215, 10, {0, 0, 255}));
  EXPECT_TRUE(near_rgb(img, 400, 185, {255, 0, 0}));
  EXPECT_TRUE(near_rgb(img, 400, 215, {0, 0, 255}));
  // After the quarter turn the quad spans x 390 to 409 and y 180 to 219. This point lay inside it
  // before the turn, so it must now be empty.
  EXPECT_TRUE(near_rgb(img, 385, 200, {0, 0, 0}));
}

TEST_F(HeadlessRenderer, EditedTexturesAreUploadedAgain) {
  auto tex = solid_texture(4, 4, 255, 255, 0, 0);
  // Draws the same texture object each time, so a renderer that kept its first upload would go on
  // showing red after the edits.
  auto draw = [&](Renderer& r) { r.draw_texture(*tex, nullptr, box(0, 0, 20, 20), Color::white(), BlendMode::Alpha); };
  EXPECT_TRUE(near_rgb(frame(Color::black(), draw), 10, 10, {255, 0, 0}));

  tex->edit().fill(Image::argb(255, 0, 255, 0));
  EXPECT_TRUE(near_rgb(frame(Color::black(), draw), 10, 10, {0, 255, 0}));

  // A change of size as well as colour: an upload made for the 4 x 4 picture can't simply be
  // overwritten.
  tex->edit().resize(16, 8, Image::argb(255, 0, 0, 255));
  EXPECT_TRUE(near_rgb(frame(Color::black(), draw), 10, 10, {0, 0, 255})) << "new size";

  // Multiply keeps its own copy, which must follow edits as well.
  auto mul = [&](Renderer& r) { r.draw_texture(*tex, nullptr, box(0, 0, 20, 20), Color::white(), BlendMode::Multiply); };
  EXPECT_TRUE(near_rgb(frame(Color::white(), mul), 10, 10, {0, 0, 255}));
  tex->edit().fill(Image::argb(255, 255, 255, 0));
  EXPECT_TRUE(near_rgb(frame(Color::white(), mul), 10, 10, {255, 255, 0}));

  // Forgetting drops what the renderer holds for this id, not the texture's own pixels, so the
  // next draw can build it again in the latest colour, yellow.
  r().forget_texture(tex->id());
  EXPECT_TRUE(near_rgb(frame(Color::black(), draw), 10, 10, {255, 255, 0})) << "drawn again after forget";
}

TEST_F(HeadlessRenderer, EmptyTexturesAndDegenerateDrawsLeaveTheFrameAlone) {
  RenderTarget released(64, 64);
  released.release();
  Texture empty("empty", Image());
  auto tex = solid_texture(4, 4, 255, 255, 255, 255);
  // Zero width but a real height: one empty side is enough for nothing to be drawn.
  const RectI no_src{0, 0, 0, 4};
  const Image img = frame(Color::black(), [&](Renderer& r) {
    r.draw_texture(released, nullptr, box(0, 0, 100, 100), Color::white(), BlendMode::Alpha);
    r.draw_texture(empty, nullptr, box(0, 0, 100, 100), Color::white(), BlendMode::Multiply);
    r.draw_texture(*tex, &no_src, box(0, 0, 100, 100), Color::white(), BlendMode::Alpha);
    r.draw_texture(*tex, nullptr, box(0, 0, 0, 100), Color::white(), BlendMode::Alpha);
    r.fill_rect(box(0, 0, 100, -5), Color::white());
  });
  // These points lie inside the 100 x 100 area the draws aim at, so anything that slipped through
  // would show there.
  for (int p : {0, 50, 99}) EXPECT_TRUE(near_rgb(img, p, p, {0, 0, 0}, 0));
}

TEST_F(HeadlessRenderer, ReadPixelsReturnsTheLastFinishedFrame) {
  EXPECT_TRUE(near_rgb(r().read_pixels(), 0, 0, {0, 0, 0}, 0)) << "black before any frame";
  frame({255, 0, 0, 255}, [](Renderer&) {});
  r().begin_frame({0, 0, 255, 255});
  r().fill_rect(box(0, 0, 10, 10), Color::white());
  // Read between begin_frame() and end_frame(), after the white rect was drawn, yet it must still
  // show the red frame finished before.
  const Image during = r().read_pixels();
  r().fill_rect(box(10, 0, 10, 10), Color::white());  // drawing still works after the read
  r().end_frame();
  const Image after = r().read_pixels();
  EXPECT_TRUE(near_rgb(during, 5, 5, {255, 0, 0}, 0));
  EXPECT_TRUE(near_rgb(after, 5, 5, {255, 255, 255}, 0));
  EXPECT_TRUE(near_rgb(after, 15, 5, {255, 255, 255}, 0));
  EXPECT_TRUE(near_rgb(after, 25, 5, {0, 0, 255}, 0));
  // Transparent clear colours still give an opaque picture.
  const Image clear = frame(Color::clear(), [](Renderer& r) { r.fill_rect(box(0, 0, 10, 10), {255, 0, 0, 100}); });
  EXPECT_EQ(clear.at(5, 5) >> 24, 255u);
  // An alpha of 0 in the clear colour is read back as opaque black, also where nothing was drawn.
  EXPECT_EQ(clear.at(500, 500), Image::argb(255, 0, 0, 0));
}

}  // namespace
}  // namespace vantorel::scene
