#pragma once
// An audio source plays one clip through the engine's mixer, optionally looping.
#include "scene/audio_clip.h"
#include "scene/component.h"

namespace vantorel::scene {

class AudioSource : public Component {
 public:
  static constexpr const char* kType = "AudioSource";
  AudioClipPtr clip;
  bool loop = false;
  bool play_on_awake = false;
  float volume = 1.0f;

  void play();
  void stop();
  bool is_playing() const;
  void set_volume(float v);
  // Fades the sound to silence over `seconds` and lets it go: the fade goes on when the source
  // is destroyed, and the source plays nothing more unless played again.
  void fade_out(double seconds);

  void on_start() override;
  void on_destroyed() override;

 private:
  int voice_ = 0;
};

}  // namespace vantorel::scene
