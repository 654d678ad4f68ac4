#pragma once
// The player's speech bubble: an outline around the words of a speech clip with its tail
// pointing down to the figure on the left (mirrored, it points at the right one). Drawn over
// the clip, so the inside stays see-through.
#include "scene/image.h"

namespace vantorel::media {

scene::Image paint_speech_bubble(int width = 1280, int height = 720);

}  // namespace vantorel::media
