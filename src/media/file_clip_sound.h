#pragma once
// The sound track of a clip file, decoded with FFmpeg to the engine's mixing format.
#include <cstdint>
#include <string>
#include <vector>

namespace vantorel::media {

// Interleaved 16-bit stereo at scene::kAudioRate. False when the file has no sound track (or it
// does not decode: the pictures report what is wrong with the file); `error` then says why.
bool decode_clip_sound(const std::string& path, std::vector<std::int16_t>& out, std::string& error);

}  // namespace vantorel::media
