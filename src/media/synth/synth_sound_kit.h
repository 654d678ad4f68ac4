#pragma once
// The few building blocks every sound voice uses: a mono buffer at the engine's rate, a seeded
// noise source, one-pole and band-pass filters, and envelopes.
#include <cmath>
#include <cstdint>
#include <vector>

namespace vantorel::media::synth::sound {

inline constexpr float kRate = 48000.f;
inline constexpr float kTwoPi = 6.2831853f;

// One voice's output: mono samples that start at `start` (a frame of the clip's sound).
struct Buf {
  std::vector<float> s;
  explicit Buf(float seconds) : s(std::size_t(std::max(0.f, seconds) * kRate), 0.f) {}
  std::size_t size() const { return s.size(); }
  float& operator[](std::size_t i) { return s[i]; }
};

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : x_(seed * 2654435761u + 0x9E3779B9u) {
    if (!x_) x_ = 1;
  }
  // Uniform in -1..1.
  float next() {
    x_ ^= x_ << 13, x_ ^= x_ >> 17, x_ ^= x_ << 5;
    return float(x_ & 0xFFFFFF) / float(0x7FFFFF) - 1.f;
  }
  float unit() { return (next() + 1.f) * 0.5f; }

 private:
  std::uint32_t x_;
};

struct LowPass {
  float y = 0;
  float run(float x, float hz) {
    float a = 1.f - std::exp(-kTwoPi * hz / kRate);
    return y += a * (x - y);
  }
};

struct HighPass {
  LowPass lp;
  float run(float x, float hz) { return x - lp.run(x, hz); }
};

// State-variable filter; band() gives a resonant band around hz.
struct Band {
  float low = 0, band = 0;
  float run(float x, float hz, float q) {
    float f = 2.f * std::sin(3.14159265f * std::min(hz, kRate * 0.2f) / kRate);
    low += f * band;
    float high = x - low - band / q;
    band += f * high;
    return band;
  }
};

// Fast rise, exponential fall: 1 at `attack` seconds, about 0.001 after `decay` more.
inline float hit_env(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-6.9f * (t - attack) / decay);
}

// Rise, hold and fall over `len` seconds (lasting sounds).
inline float span_env(float t, float len, float rise, float fall) {
  if (t < 0 || t > len) return 0;
  float a = rise > 0 ? std::min(1.f, t / rise) : 1.f;
  float b = fall > 0 ? std::min(1.f, (len - t) / fall) : 1.f;
  return a * b;
}

}  // namespace vantorel::media::synth::sound
