#pragma once
// The engine's video sink on the media layer's threaded MP4 writer.
#include "scene/video_sink.h"

namespace vantorel::app {

scene::VideoSinkFactory mp4_sink_factory();

}  // namespace vantorel::app
