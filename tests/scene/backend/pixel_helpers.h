/*
 * Shared helpers for the drawing tests: they create the backend and its test textures, place quads
 * by their corner and compare single pixels with an expected colour.
 */
#pragma once
// Reading colours out of the engine's premultiplied pictures in tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "scene/backend/backend.h"

namespace vantorel::scene::testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// Pixels are packed as alpha, red, green, blue from the top byte down. Alpha is left out, so tests
// that care about it check the top byte themselves.
inline Rgb rgb_at(const Image& img, int x, int y) {
  const std::uint32_t p = img.at(x, y);
  return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

// Returns an AssertionResult instead of a bool, so a failing EXPECT_TRUE prints the pixel and both
// colours. The tolerance applies to each channel separately.
inline ::testing::AssertionResult near_rgb(const Image& img, int x, int y, Rgb want, int tolerance = 2) {
  const Rgb got = rgb_at(img, x, y);
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", "
                                       << got.b << "), expected (" << want.r << ", " << want.g << ", " << want.b
                                       << ") +-" << tolerance;
}

inline std::unique_ptr<Backend> headless() {
  std::string error;
  auto backend = make_headless_backend(error);
  EXPECT_TRUE(backend) << error;
  return backend;
}

// A texture of one colour given as straight alpha, stored premultiplied as the engine does.
inline std::shared_ptr<Texture> solid_texture(int w, int h, int a, int r, int g, int b) {
  // Adding 127 rounds to the nearest value: 100 at alpha 128 gives 12927 / 255 = 50.
  auto pm = [&](int c) { return std::uint8_t((c * a + 127) / 255); };
  return std::make_shared<Texture>("solid", Image(w, h, Image::argb(std::uint8_t(a), pm(r), pm(g), pm(b))));
}

// DrawQuad takes a centre, so box(100, 100, 50, 40) becomes centre (125, 120).
inline DrawQuad box(float x, float y, float w, float h) { return {x + w / 2, y + h / 2, w, h}; }

}  // namespace vantorel::scene::testing
