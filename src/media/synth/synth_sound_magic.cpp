// Energy and the elements. A charge hums and rises; a release is a bright buzz with a bite at its
// front; fire crackles, thunder cracks and rolls, water splashes and bubbles, wind howls and
// healing rings in a chime of high notes.
#include <algorithm>

#include "media/synth/synth_sound_voices.h"

namespace vantorel::media::synth::sound {

// Each voice sizes a buffer in seconds, fills it one sample at a time and shapes it with an
// envelope. Tones come from phases that grow by a small step per sample, and textures from seeded
// noise run through filters. Phases, filter memory and noise state are local to the call, so the
// event alone decides the sound. Voices that follow the event's length put a floor under it, while
// bullets, thunder and puffs have fixed lengths. Final levelling is left to render_sounds.
Buf charge(const SoundEvent& e) {
  const float len = std::max(0.2f, e.length);
  Buf b(len);
  float ph = 0, ph2 = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate, u = t / len;
    // The pitch climbs with the square of the time gone, from 180 Hz to 700 Hz: halfway it is 180
    // + 520 * 0.25 = 310 Hz.
    float f = 180.f + 520.f * u * u;
    // The phase is summed because f changes with every sample; computing it from t alone would
    // bend the pitch wrongly.
    ph += kTwoPi * f * (1.f + 0.01f * std::sin(kTwoPi * 7.f * t)) / kRate;
    ph2 += kTwoPi * f * 1.5f / kRate;
    b[i] = (0.3f * std::sin(ph) + 0.12f * std::sin(ph2) + 0.06f * std::sin(3.f * ph)) * (0.2f + 0.8f * u) *
           span_env(t, len, 0.05f, 0.03f);
  }
  return b;
}

Buf release(const SoundEvent& e) {
  const float len = std::max(0.25f, e.length);
  Buf b(len);
  Noise n(e.seed);
  LowPass lp;
  float ph = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate;
    ph += kTwoPi * 110.f / kRate;
    // The fraction of a turn becomes a ramp from -1 to 1: 1.25 turns leave 0.25, which gives -0.5.
    float saw = 2.f * (ph / kTwoPi - std::floor(ph / kTwoPi)) - 1.f;
    float body = lp.run(saw * 0.6f + n.next() * 0.4f, 2500.f);
    b[i] = 0.8f * body * (0.55f + 0.45f * std::exp(-t / 0.08f)) * span_env(t, len, 0.002f, 0.12f);
  }
  // This comes after the loop because the loop assigns b[i] and would wipe out anything added
  // earlier.
  add_thump(b, 300.f, 80.f, 0.03f, 0.2f, 0.6f);
  return b;
}

// A ki bullet: a falling "pew".
Buf ki_shot(const SoundEvent& e) {
  Buf b(0.22f);
  float ph = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate;
    // The pitch drops from 1600 Hz towards 300 Hz; after 50 ms it is near 778 Hz.
    ph += kTwoPi * (300.f + 1300.f * std::exp(-t / 0.05f)) / kRate;
    b[i] = 0.55f * std::sin(ph) * hit_env(t, 0.001f, 0.2f);
  }
  Noise n(e.seed);
  add_burst(b, n, 2000.f, 0.7f, 0.0005f, 0.02f, 0.5f);
  return b;
}

Buf fire(const SoundEvent& e) {
  const float len = std::max(0.3f, e.length);
  Buf b(len);
  Noise n(e.seed);
  LowPass lp;
  HighPass hp;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate;
    float roar = lp.run(n.next(), 700.f) * 1.6f;
    // Crackles: rare clicks.
    float crack = n.unit() > 0.9985f ? n.next() * 3.f : 0.f;
    // The high-pass keeps the sharp edge of each click. At odds of 0.0015 per sample, about 72
    // clicks start per second.
    b[i] = (roar + 0.25f * hp.run(crack, 2000.f)) * span_env(t, len, 0.08f, 0.15f) * 0.8f;
  }
  return b;
}

Buf thunder(const SoundEvent& e) {
  Buf b(1.6f);
  Noise n(e.seed);
  LowPass lp, slow;
  // The crack draws from the same noise first, so moving it would change the roll too; the loop
  // adds on top of it.
  add_burst(b, n, 4000.f, 0.5f, 0.0003f, 0.06f, 1.0f);
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate;
    // Noise below 6 Hz is very faint, hence the factor of 20; the result swells from 0.5 and is
    // capped at 1.5 below.
    float wobble = 0.5f + std::fabs(slow.run(n.next(), 6.f)) * 20.f;
    b[i] += 2.4f * lp.run(n.next(), 260.f) * std::min(1.5f, wobble) * hit_env(t, 0.04f, 1.4f);
  }
  return b;
}

Buf water(const SoundEvent& e) {
  const float len = std::max(0.4f, e.length);
  Buf b(len);
  Noise n(e.seed);
  Band a, c;
  float ph = 0, f = 0, left = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate;
    float wash = a.run(n.next(), 900.f + 500.f * std::sin(kTwoPi * 1.3f * t), 1.2f) + 0.5f * c.run(n.next(), 2600.f, 2.f);
    // Bubbles: short blips that rise in pitch.
    if (left <= 0 && n.unit() > 0.9993f) f = 500.f + 900.f * n.unit(), left = 0.03f;
    float blip = 0;
    if (left > 0) {
      // One bubble sounds at a time. Its 0.03 s last 1440 samples, over which the pitch rises by
      // about 6 percent while the level falls to zero.
      ph += kTwoPi * f / kRate, f *= 1.00004f, left -= 1.f / kRate;
      blip = 0.25f * std::sin(ph) * (left / 0.03f);
    }
    b[i] = (0.5f * wash + blip) * span_env(t, len, 0.05f, 0.2f);
  }
  return b;
}

Buf wind(const SoundEvent& e) {
  const float len = std::max(0.4f, e.length);
  Buf b(len);
  Noise n(e.seed);
  Band bp;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate;
    // The two sways together keep the centre between 0 and 1000 Hz, far below the limit where Band
    // caps it.
    float hz = 500.f + 350.f * std::sin(kTwoPi * 0.9f * t) + 150.f * std::sin(kTwoPi * 2.3f * t);
    b[i] = 0.9f * bp.run(n.next(), hz, 4.f) * (0.7f + 0.3f * std::sin(kTwoPi * 1.7f * t)) * span_env(t, len, 0.15f, 0.2f);
  }
  return b;
}

// Notes of a chime, one after another, each ringing on.
Buf heal(const SoundEvent& e) {
  // The extra 0.4 s lets the last note, which starts at 0.27 s, ring out.
  Buf b(std::max(0.6f, e.length) + 0.4f);
  const float notes[] = {1046.5f, 1318.5f, 1568.f, 2093.f};
  for (int k = 0; k < 4; ++k) {
    std::size_t from = std::size_t(float(k) * 0.09f * kRate);
    float ph = 0;
    for (std::size_t i = from; i < b.size(); ++i) {
      float t = float(i - from) / kRate;
      ph += kTwoPi * notes[k] / kRate;
      b[i] += 0.16f * (std::sin(ph) + 0.3f * std::sin(2.f * ph)) * hit_env(t, 0.005f, 0.5f);
    }
  }
  return b;
}

// Shields and barriers: a soft shimmering chord.
Buf shimmer(const SoundEvent& e) {
  const float len = std::clamp(e.length, 0.3f, 1.2f);
  Buf b(len);
  float p1 = 0, p2 = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate;
    // Only the upper note wavers, by 0.4 percent six times a second, which makes the chord
    // shimmer.
    p1 += kTwoPi * 880.f / kRate, p2 += kTwoPi * 1320.f * (1.f + 0.004f * std::sin(kTwoPi * 6.f * t)) / kRate;
    b[i] = 0.12f * (std::sin(p1) + std::sin(p2)) * span_env(t, len, 0.04f, 0.2f);
  }
  return b;
}

// Smoke and dust: a soft breath of low noise.
Buf puff(const SoundEvent& e) {
  Buf b(0.3f);
  Noise n(e.seed);
  LowPass lp;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate;
    b[i] = 1.2f * lp.run(n.next(), 500.f) * hit_env(t, 0.02f, 0.25f) * std::min(1.f, e.strength);
  }
  return b;
}

}  // namespace vantorel::media::synth::sound
