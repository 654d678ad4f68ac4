#pragma once
// The engine's video sink on the media layer's threaded MP4 writer.
#include <memory>

#include "media/mp4_writer.h"
#include "scene/video_sink.h"

namespace vantorel::app {

scene::VideoSinkFactory mp4_sink_factory();
// With chosen encoder settings and room for `queue_items` pictures between drawing and encoding.
std::unique_ptr<scene::VideoSink> mp4_sink(const media::Mp4Settings& settings, std::size_t queue_items);

}  // namespace vantorel::app
