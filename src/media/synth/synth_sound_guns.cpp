// Guns: each shot is a crack of broadband noise over a low boom, with a tail that says how big
// the gun is. Explosions are a crack, a sub-bass boom and a long rumble that dies away.
#include <algorithm>

#include "media/synth/synth_sound_voices.h"

namespace vantorel::media::synth::sound {
namespace {

struct Shot {
  float crack_hz, crack_decay, boom_hz, boom_decay, tail_decay, gain;
};

void add_shot(Buf& b, Noise& n, const Shot& s, std::size_t from) {
  LowPass tail;
  for (std::size_t i = from; i < b.size(); ++i) {
    float t = float(i - from) / kRate;
    b[i] += s.gain * 0.5f * tail.run(n.next(), 900.f) * 3.f * hit_env(t, 0.001f, s.tail_decay);
  }
  add_burst(b, n, s.crack_hz, 0.6f, 0.0002f, s.crack_decay, s.gain);
  add_thump(b, s.boom_hz * 2.f, s.boom_hz, 0.01f, s.boom_decay, s.gain * 0.6f, from);
}

constexpr Shot kPistol{3000, 0.03f, 110, 0.08f, 0.18f, 0.9f};
constexpr Shot kRifle{4500, 0.02f, 90, 0.1f, 0.45f, 1.0f};
constexpr Shot kShotgun{1800, 0.06f, 70, 0.18f, 0.55f, 1.1f};

}  // namespace

Buf pistol(const SoundEvent& e) {
  Buf b(0.35f);
  Noise n(e.seed);
  add_shot(b, n, kPistol, 0);
  return b;
}

Buf rifle(const SoundEvent& e) {
  Buf b(0.7f);
  Noise n(e.seed);
  add_shot(b, n, kRifle, 0);
  return b;
}

// A shotgun's boom, then the pump racked for the next shell.
Buf shotgun(const SoundEvent& e) {
  Buf b(1.0f);
  Noise n(e.seed);
  add_shot(b, n, kShotgun, 0);
  for (float at : {0.55f, 0.68f}) add_burst(b, n, 2500.f, 3.f, 0.0005f, 0.03f, 0.35f, std::size_t(at * kRate));
  return b;
}

// A burst: short shots twelve a second over the event's length (one shot for a short event).
Buf machine_gun(const SoundEvent& e) {
  const float len = std::max(0.01f, e.length);
  Buf b(len + 0.3f);
  Noise n(e.seed);
  Shot s = kPistol;
  s.tail_decay = 0.08f, s.gain = 0.7f;
  for (float at = 0; at < len; at += 1.f / 12.f) add_shot(b, n, s, std::size_t(at * kRate));
  return b;
}

// A rocket: the thump of the launch and a hiss that flies off.
Buf bazooka(const SoundEvent& e) {
  Buf b(std::max(0.4f, e.length) + 0.1f);
  Noise n(e.seed);
  add_thump(b, 160.f, 60.f, 0.03f, 0.2f, 0.8f);
  add_burst(b, n, 1200.f, 0.7f, 0.001f, 0.05f, 0.8f);
  Band bp;
  const float len = float(b.size()) / kRate;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate;
    b[i] += 0.35f * bp.run(n.next(), 3000.f - 1500.f * t / len, 2.f) * span_env(t, len, 0.03f, 0.2f);
  }
  return b;
}

// The hollow "thoonk" of a grenade leaving its tube.
Buf launcher(const SoundEvent& e) {
  Buf b(0.3f);
  Noise n(e.seed);
  add_thump(b, 260.f, 110.f, 0.02f, 0.12f, 0.8f);
  add_burst(b, n, 500.f, 5.f, 0.001f, 0.05f, 1.2f);
  return b;
}

Buf explosion(const SoundEvent& e) {
  const float s = std::clamp(e.strength, 0.5f, 1.6f);
  Buf b(0.9f + 0.5f * s);
  Noise n(e.seed);
  LowPass lp, lp2;
  const float decay = 0.6f + 0.4f * s;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate;
    // The rumble darkens as it fades.
    float hz = 200.f + 1800.f * std::exp(-t / 0.08f);
    b[i] = 2.2f * lp2.run(lp.run(n.next(), hz), hz) * hit_env(t, 0.003f, decay);
  }
  add_burst(b, n, 3000.f, 0.5f, 0.0003f, 0.04f, 0.7f);
  add_thump(b, 90.f, 35.f, 0.1f, 0.5f * s, 0.8f);
  return b;
}

}  // namespace vantorel::media::synth::sound
