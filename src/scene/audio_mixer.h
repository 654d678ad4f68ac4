#pragma once
// Mixes the playing audio sources into stereo 16-bit samples. In a window the sound device pulls
// (on its own thread, hence the lock); headless, the engine mixes one step of samples per step
// so a run is repeatable. A tap sees every mixed sample (recording).
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "scene/audio_clip.h"

namespace vantorel::scene {

class AudioMixer {
 public:
  using Tap = std::function<void(const std::int16_t* samples, int frames)>;

  // A voice id, or 0 for a null clip.
  int play(AudioClipPtr clip, bool loop, float volume);
  void stop(int voice);
  void set_volume(int voice, float volume);
  // Lowers the voice's volume evenly to silence over `seconds`, then ends it. The voice plays on
  // by itself: its source may go (a scene change) without cutting the sound short.
  void fade_out(int voice, double seconds);
  bool playing(int voice) const;
  void stop_all();
  int voice_count() const;

  // Fills `frames` stereo frames. Any thread.
  void mix(std::int16_t* out, int frames);
  // When the device pulls in real time the engine does not mix by itself.
  void set_realtime(bool on) { realtime_ = on; }
  bool realtime() const { return realtime_; }
  // Mixes one step's worth of samples when not real time (the tap gets them).
  void step_headless(double seconds);
  void set_tap(Tap tap);

 private:
  struct Voice {
    int id;
    AudioClipPtr clip;
    std::size_t pos;
    bool loop;
    float volume;
    float fade_step = 0;  // volume taken off per frame while fading out
  };
  mutable std::mutex mu_;
  std::vector<Voice> voices_;
  std::vector<std::int16_t> scratch_;
  Tap tap_;
  int next_id_ = 1;
  bool realtime_ = false;
  double owed_ = 0;
};

}  // namespace vantorel::scene
