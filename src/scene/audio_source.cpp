/*
 * Plays a clip as one mixer voice at a time; voice_ keeps its id, and 0 means there is none to
 * stop, ask about or adjust.
 */
#include "scene/audio_source.h"

#include "scene/audio_mixer.h"
#include "scene/engine.h"

namespace vantorel::scene {

void AudioSource::play() {
  stop();
  voice_ = engine().mixer().play(clip, loop, volume);
}

void AudioSource::stop() {
  if (voice_) engine().mixer().stop(voice_);
  voice_ = 0;
}

bool AudioSource::is_playing() const { return voice_ && engine().mixer().playing(voice_); }

void AudioSource::set_volume(float v) {
  volume = v;
  if (voice_) engine().mixer().set_volume(voice_, v);
}

void AudioSource::fade_out(double seconds) {
  if (voice_) engine().mixer().fade_out(voice_, seconds);
  // Forgetting the id lets the fade outlive the source: on_destroyed() calls stop(), which would
  // otherwise cut it.
  voice_ = 0;
}

void AudioSource::on_start() {
  if (play_on_awake && clip) play();
}

void AudioSource::on_destroyed() { stop(); }

}  // namespace vantorel::scene
