#pragma once
// What the screen shows, read back as a person would see it: the whole 1280x720 canvas drawn
// once, and colours at points of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>

#include "scene/image.h"
#include "scene/renderer.h"
#include "support/app_fixture.h"

namespace vantorel::testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Draws the current frame and returns it (opaque pixels, screen coordinates, y down).
inline scene::Image screen(AppFixture& f) {
  f.app().render();
  return f.app().backend().renderer().read_pixels();
}

inline Rgb rgb_at(const scene::Image& img, int x, int y) {
  const std::uint32_t p = img.at(x, y);
  return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

inline ::testing::AssertionResult looks_like(const scene::Image& img, int x, int y, Rgb want, int tolerance = 4) {
  const Rgb got = rgb_at(img, x, y);
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen at (" << x << ", " << y << ") shows " << got << ", expected " << want
                                       << " +-" << tolerance;
}

}  // namespace vantorel::testing
