#pragma once
// The user's own music: a whole audio file (MP3, Ogg Vorbis or Opus, FLAC, WAV, M4A/AAC, or the
// sound of a video file) decoded with FFmpeg into the engine's sound format, and the other way
// round, samples written as an audio file in the format its name ends in.
#include <cstdint>
#include <string>
#include <vector>

#include "scene/audio_clip.h"

namespace vantorel::media {

// Longest stretch of a file that is decoded (115 MB of samples); the rest is left out: a movie
// of 88 clips is far shorter.
constexpr double kMaxMusicSeconds = 10 * 60;

// The clip is named after the file's name without its folder. Null with "<path>: <problem>"
// when the file is missing, holds no sound, or decodes to nothing.
scene::AudioClipPtr decode_audio_file(const std::string& path, std::string& error);

// Writes interleaved stereo samples at scene::kAudioRate as .wav, .flac, .m4a, .ogg or .mp3.
// False with "<path>: <problem>".
bool write_audio_file(const std::string& path, const std::vector<std::int16_t>& samples, std::string& error);

}  // namespace vantorel::media
