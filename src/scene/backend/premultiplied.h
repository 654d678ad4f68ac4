#pragma once
// Conversions between the engine's premultiplied pixels and the straight alpha SDL blends with.
#include <cstdint>

namespace vantorel::scene {

std::uint32_t premultiply(std::uint32_t straight_argb);
std::uint32_t unpremultiply(std::uint32_t premultiplied_argb);

}  // namespace vantorel::scene
