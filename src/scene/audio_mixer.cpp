#include "scene/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace vantorel::scene {

namespace {

// The effects come made at most half scale, under the music's peaks.
constexpr float kEffectsGain = 1.0f;
// Sums above the knee are bent smoothly toward full scale and never reach it.
constexpr float kKnee = 0.75f * 32767.0f;
constexpr float kRoom = 32767.0f - kKnee;

float limit(float x) {
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  const float y = kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
  return x < 0 ? -y : y;
}

}  // namespace

int AudioMixer::play(AudioClipPtr clip, bool loop, float volume, Bus bus) {
  // Silent, a clip is not even made: asking its length would synthesize it.
  if (silent() || !clip || clip->frames() == 0) return 0;
  std::lock_guard lock(mu_);
  if (bus == Bus::Effects && !effects_on_) return 0;
  voices_.push_back({next_id_, std::move(clip), 0, loop, volume, bus});
  return next_id_++;
}

int AudioMixer::play_effect(AudioClipPtr clip, std::size_t skip_frames, bool mirrored) {
  // Samples are made before the lock: the device thread must never wait for a synthesis.
  if (silent() || !clip || clip->frames() <= skip_frames) return 0;
  std::lock_guard lock(mu_);
  if (!effects_on_) return 0;
  voices_.push_back({next_id_, std::move(clip), skip_frames, false, kEffectsGain, Bus::Effects, mirrored});
  return next_id_++;
}

void AudioMixer::set_effects_on(bool on) {
  std::lock_guard lock(mu_);
  effects_on_ = on;
  if (!on) std::erase_if(voices_, [](const Voice& v) { return v.bus == Bus::Effects; });
}

void AudioMixer::set_silent(bool on) {
  std::lock_guard lock(mu_);
  silent_ = on;
  if (on) voices_.clear();
}

bool AudioMixer::silent() const {
  std::lock_guard lock(mu_);
  return silent_;
}

bool AudioMixer::effects_on() const {
  std::lock_guard lock(mu_);
  return effects_on_;
}

void AudioMixer::stop(int voice) {
  std::lock_guard lock(mu_);
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::set_volume(int voice, float volume) {
  std::lock_guard lock(mu_);
  for (auto& v : voices_)
    if (v.id == voice) v.volume = volume;
}

void AudioMixer::fade_out(int voice, double seconds) {
  std::lock_guard lock(mu_);
  const double frames = std::max(1.0, seconds * kAudioRate);
  for (auto& v : voices_)
    if (v.id == voice) v.fade_step = std::max(v.volume, 0.0f) / float(frames);
  // A silent voice has nothing to fade: it ends now rather than play on unheard.
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice && v.volume <= 0.0f; });
}

bool AudioMixer::playing(int voice) const {
  std::lock_guard lock(mu_);
  return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::stop_all() {
  std::lock_guard lock(mu_);
  voices_.clear();
}

int AudioMixer::voice_count() const {
  std::lock_guard lock(mu_);
  return int(voices_.size());
}

int AudioMixer::voice_count(Bus bus) const {
  std::lock_guard lock(mu_);
  return int(std::count_if(voices_.begin(), voices_.end(), [bus](const Voice& v) { return v.bus == bus; }));
}

void AudioMixer::set_tap(Tap tap) {
  std::lock_guard lock(mu_);
  tap_ = std::move(tap);
}

void AudioMixer::mix(std::int16_t* out, int frames) {
  std::lock_guard lock(mu_);
  std::vector<float> acc(std::size_t(frames) * kAudioChannels, 0.0f);
  for (auto& v : voices_) {
    const auto& s = v.clip->samples();
    std::size_t total = v.clip->frames();
    for (int f = 0; f < frames; ++f) {
      if (v.pos >= total) {
        if (!v.loop) break;
        v.pos = 0;
      }
      if (v.fade_step > 0) {
        // Sample by sample, so the fall has no steps to hear.
        v.volume = std::max(0.0f, v.volume - v.fade_step);
        if (v.volume == 0.0f) break;
      }
      const std::size_t l = 2 * v.pos + (v.mirrored ? 1 : 0), r = 2 * v.pos + (v.mirrored ? 0 : 1);
      acc[2 * f] += s[l] * v.volume;
      acc[2 * f + 1] += s[r] * v.volume;
      ++v.pos;
    }
  }
  std::erase_if(voices_, [](const Voice& v) {
    return (!v.loop && v.pos >= v.clip->frames()) || (v.fade_step > 0 && v.volume <= 0.0f);
  });
  for (std::size_t i = 0; i < acc.size(); ++i) out[i] = std::int16_t(std::clamp(limit(acc[i]), -32766.0f, 32766.0f));
  if (tap_) tap_(out, frames);
}

void AudioMixer::step_headless(double seconds) {
  if (realtime_) return;
  owed_ += seconds * kAudioRate;
  int frames = int(owed_);
  if (frames <= 0) return;
  owed_ -= frames;
  scratch_.resize(std::size_t(frames) * kAudioChannels);
  mix(scratch_.data(), frames);
}

}  // namespace vantorel::scene
