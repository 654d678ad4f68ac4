// The body: steps are soft taps, a jump a scuff and a rush of air, a landing a heavier thud, a
// fall a body hitting the floor. Stings for faces and cards are two or three short notes whose
// shape says the mood: up for joy, down for sorrow, a low clash for anger.
#include <algorithm>

#include "media/synth/synth_sound_voices.h"

namespace vantorel::media::synth::sound {

Buf step(const SoundEvent& e) {
  Buf b(0.1f);
  Noise n(e.seed);
  add_thump(b, 110.f, 70.f, 0.01f, 0.05f, 0.18f * e.strength);
  add_burst(b, n, 1500.f, 1.f, 0.001f, 0.02f, 0.25f * e.strength);
  return b;
}

Buf jump(const SoundEvent& e) {
  Buf b(0.25f);
  Noise n(e.seed);
  add_burst(b, n, 1800.f, 1.f, 0.001f, 0.03f, 0.3f);
  Band bp;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate;
    b[i] += 0.35f * bp.run(n.next(), 700.f + 2000.f * t, 2.f) * span_env(t, 0.25f, 0.05f, 0.15f);
  }
  return b;
}

Buf land(const SoundEvent& e) {
  Buf b(0.3f);
  Noise n(e.seed);
  add_thump(b, 120.f, 50.f, 0.02f, 0.12f, 0.45f * std::min(1.3f, e.strength));
  add_burst(b, n, 900.f, 0.8f, 0.001f, 0.05f, 0.45f * std::min(1.3f, e.strength));
  return b;
}

// A body down: a heavy thud and a second, smaller one as it settles.
Buf fall(const SoundEvent& e) {
  Buf b(0.5f);
  Noise n(e.seed);
  add_thump(b, 100.f, 40.f, 0.03f, 0.2f, 0.6f);
  add_burst(b, n, 600.f, 0.8f, 0.002f, 0.1f, 0.7f);
  const std::size_t again = std::size_t(0.14f * kRate);
  add_thump(b, 90.f, 45.f, 0.02f, 0.1f, 0.25f, again);
  add_burst(b, n, 700.f, 0.8f, 0.002f, 0.05f, 0.25f, again);
  return b;
}

Buf tick(const SoundEvent& e) {
  Buf b(0.05f);
  Noise n(e.seed);
  add_burst(b, n, 3500.f, 6.f, 0.0002f, 0.02f, 0.8f);
  return b;
}

namespace {

void add_note(Buf& b, float hz, float at, float len, float gain) {
  const std::size_t from = std::size_t(at * kRate);
  float ph = 0;
  for (std::size_t i = from; i < b.size(); ++i) {
    float t = float(i - from) / kRate;
    if (t > len + 0.3f) break;
    ph += kTwoPi * hz / kRate;
    // A soft triangle, held for `len`, then let go.
    float tri = 2.f / 3.14159f * std::asin(std::sin(ph));
    float env = std::min(1.f, t / 0.005f) * (t < len ? 1.f : std::exp(-(t - len) / 0.06f));
    b[i] += gain * tri * env;
  }
}

}  // namespace

Buf sting(const SoundEvent& e) {
  Buf b(0.7f);
  const float g = 0.22f;
  switch (e.kind) {
    case Sound::StingHappy: add_note(b, 784.f, 0, 0.08f, g), add_note(b, 988.f, 0.09f, 0.08f, g), add_note(b, 1175.f, 0.18f, 0.2f, g); break;
    case Sound::StingSad: add_note(b, 660.f, 0, 0.15f, g), add_note(b, 587.f, 0.17f, 0.15f, g), add_note(b, 466.f, 0.34f, 0.25f, g); break;
    case Sound::StingAngry: add_note(b, 147.f, 0, 0.25f, g * 1.3f), add_note(b, 156.f, 0, 0.25f, g * 1.3f), add_note(b, 208.f, 0, 0.25f, g); break;
    case Sound::StingSurprise: add_note(b, 523.f, 0, 0.06f, g), add_note(b, 1047.f, 0.07f, 0.18f, g); break;
    default: add_note(b, 880.f, 0, 0.1f, g * 0.8f); break;
  }
  return b;
}

// A card or a line of words comes up: a soft pop and a high note.
Buf card(const SoundEvent& e) {
  Buf b(0.4f);
  Noise n(e.seed);
  add_thump(b, 500.f, 250.f, 0.02f, 0.05f, 0.2f);
  add_note(b, 1319.f, 0.02f, 0.08f, 0.12f);
  return b;
}

}  // namespace vantorel::media::synth::sound
