#pragma once
// The engine's video sinks on the media layer's writers.
#include <memory>

#include "media/gif_writer.h"
#include "media/mp4_writer.h"
#include "scene/video_sink.h"

namespace vantorel::app {

scene::VideoSinkFactory mp4_sink_factory();
// With chosen encoder settings and room for `queue_items` pictures between drawing and encoding.
std::unique_ptr<scene::VideoSink> mp4_sink(const media::Mp4Settings& settings, std::size_t queue_items);
// Animated GIF (no sound: what it is given is dropped), telling `progress` how far its finish
// has written the pictures.
std::unique_ptr<scene::VideoSink> gif_sink(media::GifWriter::Progress progress);

}  // namespace vantorel::app
