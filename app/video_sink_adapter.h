#pragma once
// The engine's video sinks on the media layer's writers.
#include "scene/video_sink.h"

namespace vantorel::app {

scene::VideoSinkFactory mp4_sink_factory();
// Animated GIF (no sound: what it is given is dropped).
scene::VideoSinkFactory gif_sink_factory();

}  // namespace vantorel::app
