#pragma once
// The six built-in background pictures, painted with cairo: light, calm stage backdrops for two
// stick figures. They are shown through a multiply material, so they stay in medium-to-light
// tones and keep the middle band, where the figures act, plain.
#include <string>

#include "scene/image.h"

namespace vantorel::media {

int background_count();
// For index 1..count: "GrayGround", "BlueGround", "RockyArea", "Stairs", "NightSky", "Room";
// empty otherwise.
std::string background_name(int index);
// "Img/Bg_img/bg_0001" ... for index 1..count; empty otherwise.
std::string background_resource_path(int index);
// Opaque picture of the given size; the same pixels every time. Empty for an unknown index or a
// size that is not positive.
scene::Image paint_background(int index, int width = 1280, int height = 720);

// The blank picture that clears a render target: every pixel transparent black (0x00000000), so
// what lies behind the target shows through until something is drawn.
scene::Image make_blank_picture(int width, int height);

}  // namespace vantorel::media
