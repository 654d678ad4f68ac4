// Blows: a punch is a low thump with a slap on top, a kick the same heavier, a blade a bright
// hiss, a clang a ring of metal partials, a blunt weapon a dull thud with a knock of wood.
#include <algorithm>

#include "media/synth/synth_sound_voices.h"

namespace vantorel::media::synth::sound {

void add_thump(Buf& b, float f0, float f1, float glide, float decay, float gain, std::size_t from) {
  float ph = 0;
  for (std::size_t i = from; i < b.size(); ++i) {
    float t = float(i - from) / kRate;
    float f = f1 + (f0 - f1) * std::exp(-t / glide);
    ph += kTwoPi * f / kRate;
    b[i] += gain * std::sin(ph) * hit_env(t, 0.002f, decay);
  }
}

void add_burst(Buf& b, Noise& n, float hz, float q, float attack, float decay, float gain, std::size_t from) {
  Band bp;
  for (std::size_t i = from; i < b.size(); ++i) {
    float t = float(i - from) / kRate;
    b[i] += gain * bp.run(n.next(), hz, q) * hit_env(t, attack, decay);
  }
}

// Air moved by an arm, a leg or a blade: a band of noise that sweeps up and back, loudest at its end.
Buf swing(const SoundEvent& e) {
  const float len = 0.12f + 0.05f * e.strength;
  Buf b(len);
  Noise n(e.seed);
  Band bp;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float u = float(i) / float(b.size());
    float hz = 500.f + 1400.f * std::sin(3.14159f * u);
    b[i] = 0.3f * bp.run(n.next(), hz, 2.5f) * u * u * (1.f - u) * 6.f;
  }
  return b;
}

Buf whoosh(const SoundEvent& e) {
  SoundEvent longer = e;
  longer.strength = e.strength * 2.4f;
  Buf b = swing(longer);
  for (float& v : b.s) v *= 0.8f;
  return b;
}

Buf toss(const SoundEvent& e) {
  SoundEvent soft = e;
  soft.strength = 0.6f;
  Buf b = swing(soft);
  for (float& v : b.s) v *= 0.6f;
  return b;
}

Buf punch(const SoundEvent& e) {
  const float s = e.strength;
  Buf b(0.12f + 0.12f * s);
  Noise n(e.seed);
  add_thump(b, 180.f, 55.f, 0.03f, 0.07f + 0.06f * s, 0.55f * std::min(1.f, 0.5f + 0.4f * s));
  add_burst(b, n, 1800.f, 0.8f, 0.0005f, 0.03f + 0.01f * s, 0.9f * std::min(1.f, 0.45f + 0.4f * s));
  return b;
}

Buf kick(const SoundEvent& e) {
  const float s = e.strength;
  Buf b(0.16f + 0.14f * s);
  Noise n(e.seed);
  add_thump(b, 150.f, 45.f, 0.04f, 0.1f + 0.08f * s, 0.65f * std::min(1.f, 0.5f + 0.4f * s));
  add_burst(b, n, 1200.f, 0.8f, 0.0005f, 0.04f + 0.015f * s, 0.9f * std::min(1.f, 0.45f + 0.4f * s));
  return b;
}

// A cut: a short, bright hiss falling in pitch, with a thin ring of the edge.
Buf slash(const SoundEvent& e) {
  Buf b(0.3f);
  Noise n(e.seed);
  Band bp;
  float ph = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate;
    float hz = 2500.f + 4500.f * std::exp(-t / 0.05f);
    b[i] = 1.3f * bp.run(n.next(), hz, 1.5f) * hit_env(t, 0.001f, 0.12f + 0.04f * e.strength);
    ph += kTwoPi * 3100.f / kRate;
    b[i] += 0.12f * std::sin(ph) * hit_env(t, 0.001f, 0.25f);
  }
  return b;
}

// Metal on metal: inharmonic partials that ring for most of a second.
Buf clang(const SoundEvent& e) {
  Buf b(0.8f);
  Noise n(e.seed);
  const float parts[][3] = {{820, 0.3f, 0.7f}, {1310, 0.25f, 0.55f}, {2150, 0.2f, 0.4f}, {3370, 0.15f, 0.3f}, {4730, 0.1f, 0.2f}};
  const float shift = 0.95f + 0.1f * n.unit();
  for (auto& p : parts) {
    float ph = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
      float t = float(i) / kRate;
      ph += kTwoPi * p[0] * shift / kRate;
      b[i] += p[1] * std::sin(ph) * hit_env(t, 0.001f, p[2]);
    }
  }
  add_burst(b, n, 5000.f, 0.7f, 0.0003f, 0.015f, 0.8f);
  return b;
}

// A hammer or staff: a deep thud and a hollow knock.
Buf blunt(const SoundEvent& e) {
  const float s = e.strength;
  Buf b(0.35f);
  Noise n(e.seed);
  add_thump(b, 120.f, 40.f, 0.05f, 0.18f + 0.05f * s, 0.7f);
  add_burst(b, n, 700.f, 4.f, 0.0005f, 0.06f, 1.6f);
  add_burst(b, n, 2200.f, 1.f, 0.0005f, 0.015f, 0.4f);
  return b;
}

// A blow taken on the guard: a muffled slap.
Buf block(const SoundEvent& e) {
  Buf b(0.18f);
  Noise n(e.seed);
  add_thump(b, 220.f, 90.f, 0.02f, 0.06f, 0.35f);
  add_burst(b, n, 900.f, 1.2f, 0.0005f, 0.035f, 0.7f);
  return b;
}

}  // namespace vantorel::media::synth::sound
