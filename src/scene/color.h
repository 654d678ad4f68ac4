#pragma once
// 8-bit RGBA colour, straight (not premultiplied) alpha.
#include <cstdint>

namespace vantorel::scene {

struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;

  static constexpr Color white() { return {255, 255, 255, 255}; }
  static constexpr Color black() { return {0, 0, 0, 255}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // From components in 0..1, rounded to the nearest 8-bit value.
  static Color from_float(float r, float g, float b, float a);

  // Component-wise product, as a tint multiplies a picture.
  Color operator*(const Color& o) const {
    return {static_cast<std::uint8_t>((r * o.r + 127) / 255), static_cast<std::uint8_t>((g * o.g + 127) / 255),
            static_cast<std::uint8_t>((b * o.b + 127) / 255), static_cast<std::uint8_t>((a * o.a + 127) / 255)};
  }
  bool operator==(const Color&) const = default;
};

inline Color Color::from_float(float fr, float fg, float fb, float fa) {
  auto c = [](float v) {
    if (v < 0) v = 0;
    if (v > 1) v = 1;
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
  };
  return {c(fr), c(fg), c(fb), c(fa)};
}

}  // namespace vantorel::scene
