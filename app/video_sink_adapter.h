#pragma once
// The engine's video sinks on the media layer's writers.
#include <memory>

#include "media/mp4_writer.h"
#include "scene/video_sink.h"

namespace vantorel::app {

scene::VideoSinkFactory mp4_sink_factory();
// With chosen encoder settings and room for `queue_items` pictures between drawing and encoding.
std::unique_ptr<scene::VideoSink> mp4_sink(const media::Mp4Settings& settings, std::size_t queue_items);
// Animated GIF (no sound: what it is given is dropped).
scene::VideoSinkFactory gif_sink_factory();

}  // namespace vantorel::app
