#pragma once
// The nine built-in background music tracks, synthesized on request. Each is a seamless loop of
// a whole number of bars, 10 to 30 seconds long, peak near -3 dBFS. Rendering is deterministic
// and takes tens of milliseconds; callers that play a track often should keep the clip.
#include <string>

#include "scene/audio_clip.h"

namespace vantorel::media {

int music_track_count();
// "Battle March", ...; empty for an index outside 0..count-1.
std::string music_track_name(int index);
// Null for an index outside 0..count-1.
scene::AudioClipPtr make_music_track(int index);

}  // namespace vantorel::media
