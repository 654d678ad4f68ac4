#pragma once
// Mixes the playing audio sources into stereo 16-bit samples. In a window the sound device pulls
// (on its own thread, hence the lock); headless, the engine mixes one step of samples per step
// so a run is repeatable. A tap sees every mixed sample (recording).
//
// Two buses: the music, and under it the sound effects of the clips. Their sum goes through a
// limiter, so a loud blow over loud music never clips; music alone (which peaks under the
// limiter's knee) passes unchanged.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "scene/audio_clip.h"

namespace vantorel::scene {

class AudioMixer {
 public:
  using Tap = std::function<void(const std::int16_t* samples, int frames)>;

  enum class Bus { Music, Effects };
  // A voice id, or 0 for a null clip (and for an effect while effects are off).
  int play(AudioClipPtr clip, bool loop, float volume, Bus bus = Bus::Music);
  // Starts an effect `skip_frames` into its clip (a clip whose picture has already moved on).
  int play_effect(AudioClipPtr clip, std::size_t skip_frames, bool mirrored);
  // The effects switch: off stops the effects that play and refuses new ones.
  void set_effects_on(bool on);
  bool effects_on() const;
  // Plays nothing and makes no sound at all: for a process that only draws pictures.
  void set_silent(bool on);
  bool silent() const;
  void stop(int voice);
  void set_volume(int voice, float volume);
  // Lowers the voice's volume evenly to silence over `seconds`, then ends it. The voice plays on
  // by itself: its source may go (a scene change) without cutting the sound short.
  void fade_out(int voice, double seconds);
  bool playing(int voice) const;
  void stop_all();
  int voice_count() const;
  int voice_count(Bus bus) const;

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
    Bus bus = Bus::Music;
    bool mirrored = false;  // left and right swapped (a clip shown mirrored)
    float fade_step = 0;  // volume taken off per frame while fading out
  };
  mutable std::mutex mu_;
  std::vector<Voice> voices_;
  std::vector<std::int16_t> scratch_;
  Tap tap_;
  int next_id_ = 1;
  bool realtime_ = false;
  bool effects_on_ = true;
  bool silent_ = false;
  double owed_ = 0;
};

}  // namespace vantorel::scene
