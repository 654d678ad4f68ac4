#pragma once
// What a media file really holds, found by decoding all of it: for checking exported clips and
// recordings.
#include <cstdint>
#include <string>

namespace vantorel::media {

struct ProbeResult {
  bool has_video = false;
  int width = 0, height = 0;
  double frame_rate = 0;
  int video_frames = 0;  // pictures that decode
  double duration = 0;   // seconds, the container's figure (longest track)
  bool has_audio = false;
  int audio_rate = 0;
  int audio_channels = 0;
  std::int64_t audio_samples = 0;  // per channel, as decoded
  double audio_rms = 0;            // over all channels, 1.0 = full scale square wave
};

// False with "<path>: <problem>" when the file does not open or has neither video nor audio.
bool probe(const std::string& path, ProbeResult& out, std::string& error);

}  // namespace vantorel::media
