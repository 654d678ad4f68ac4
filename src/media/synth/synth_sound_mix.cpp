// Renders a clip's sound events: each voice is placed at its onset, panned by constant power and
// summed; the sum is kept a little under full scale so a busy clip never clips on its own.
#include <algorithm>
#include <cmath>

#include "media/synth/synth_sound_voices.h"

namespace vantorel::media::synth {

using namespace sound;

float picture_seconds(int index) { return float(index) / 30.f; }

int picture_of(const Plan& p, float t) {
  const float last = float(std::max(1, p.frames - 1));
  return std::clamp(int(std::ceil(t * last - 1e-3f)), 0, std::max(0, p.frames - 1));
}

namespace {

Buf voice(const SoundEvent& e) {
  switch (e.kind) {
    case Sound::Swing: return swing(e);
    case Sound::Punch: return punch(e);
    case Sound::Kick: return kick(e);
    case Sound::Slash: return slash(e);
    case Sound::Clang: return clang(e);
    case Sound::Blunt: return blunt(e);
    case Sound::Block: return block(e);
    case Sound::Pistol: return pistol(e);
    case Sound::Rifle: return rifle(e);
    case Sound::Shotgun: return shotgun(e);
    case Sound::MachineGun: return machine_gun(e);
    case Sound::Bazooka: return bazooka(e);
    case Sound::Launcher: return launcher(e);
    case Sound::Throw: return toss(e);
    case Sound::Explosion: return explosion(e);
    case Sound::Charge: return charge(e);
    case Sound::Release: return release(e);
    case Sound::KiShot: return ki_shot(e);
    case Sound::Fire: return fire(e);
    case Sound::Thunder: return thunder(e);
    case Sound::Water: return water(e);
    case Sound::Wind: return wind(e);
    case Sound::Heal: return heal(e);
    case Sound::Shimmer: return shimmer(e);
    case Sound::Puff: return puff(e);
    case Sound::Step: return step(e);
    case Sound::Jump: return jump(e);
    case Sound::Land: return land(e);
    case Sound::Fall: return fall(e);
    case Sound::Whoosh: return whoosh(e);
    case Sound::Tick: return tick(e);
    case Sound::Card: return card(e);
    default: return sting(e);
  }
}

// Full scale is left for the music: the effects peak near -6 dBFS.
constexpr float kPeak = 0.5f;

}  // namespace

std::vector<std::int16_t> render_sounds(const std::vector<SoundEvent>& events, int frames) {
  const std::size_t n = std::size_t(std::max(0, frames)) * std::size_t(kRate) / 30;
  std::vector<float> l(n, 0.f), r(n, 0.f);
  for (const SoundEvent& e : events) {
    Buf b = voice(e);
    const float angle = (std::clamp(e.pan, -1.f, 1.f) + 1.f) * 0.25f * 3.14159265f;
    const float gl = std::cos(angle) * 1.41421f, gr = std::sin(angle) * 1.41421f;
    const long from = std::lround(e.at * kRate);
    for (std::size_t i = 0; i < b.size(); ++i) {
      const long at = from + long(i);
      if (at < 0) continue;
      if (std::size_t(at) >= n) break;
      l[std::size_t(at)] += b[i] * gl;
      r[std::size_t(at)] += b[i] * gr;
    }
  }
  float peak = 0;
  for (std::size_t i = 0; i < n; ++i) peak = std::max({peak, std::fabs(l[i]), std::fabs(r[i])});
  const float gain = peak > kPeak ? kPeak / peak : 1.f;
  // The last 20 ms fade, so a sound cut by the clip's end does not click.
  const std::size_t fade = std::min(n, std::size_t(0.02f * kRate));
  std::vector<std::int16_t> out(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    float g = gain * (i + fade >= n ? float(n - i) / float(std::max<std::size_t>(1, fade)) : 1.f);
    out[2 * i] = std::int16_t(std::lround(std::clamp(l[i] * g, -1.f, 1.f) * 32767.f));
    out[2 * i + 1] = std::int16_t(std::lround(std::clamp(r[i] * g, -1.f, 1.f) * 32767.f));
  }
  return out;
}

}  // namespace vantorel::media::synth
