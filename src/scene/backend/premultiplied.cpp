/*
 * Converts single ARGB pixels between straight and premultiplied alpha, rounding to nearest, so a
 * round trip can be off slightly: 200 at alpha 128 becomes 100, then 199.
 */
#include "scene/backend/premultiplied.h"

namespace vantorel::scene {

std::uint32_t premultiply(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto ch = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255 << shift; };
  return (a << 24) | ch(16) | ch(8) | ch(0);
}

std::uint32_t unpremultiply(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto ch = [&](int shift) {
    // A channel above its alpha would pass 255 and spill into its neighbour: 200 at alpha 128
    // gives 398, hence the limit.
    std::uint32_t v = (((p >> shift) & 0xFF) * 255 + a / 2) / a;
    return (v > 255 ? 255u : v) << shift;
  };
  return (a << 24) | ch(16) | ch(8) | ch(0);
}

}  // namespace vantorel::scene
