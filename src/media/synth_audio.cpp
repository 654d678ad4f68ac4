#include "media/synth_audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <thread>

#include "scene/audio_clip.h"

namespace vantorel::media {
namespace {

constexpr float kRate = float(scene::kAudioRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Sine by table lookup: std::sin per sample would dominate the render time.
class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i) t_[i] = std::sin(kTwoPi * float(i) / kSize);
  }
  // phase in cycles, any real value
  float operator()(float phase) const {
    float p = phase - float(int(phase));
    if (p < 0.0f) p += 1.0f;
    float x = p * kSize;
    int i = int(x);
    float f = x - float(i);
    return t_[i] + (t_[i + 1] - t_[i]) * f;
  }

 private:
  std::array<float, kSize + 1> t_{};
};

const SineTable& sine() {
  static const SineTable table;
  return table;
}

struct Rng {
  std::uint32_t s;
  explicit Rng(std::uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
  float next() {  // -1 .. 1
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return float(std::int32_t(s)) * (1.0f / 2147483648.0f);
  }
};

float fast_tanh(float x) {
  x = std::clamp(x, -3.0f, 3.0f);
  return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

// Band-limited step correction for saw and square edges (PolyBLEP).
float poly_blep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// Zavalishin's trapezoidal state-variable filter, low-pass output.
struct Svf {
  float a1 = 0, a2 = 0, a3 = 0, ic1 = 0, ic2 = 0;
  void set(float hz, float q) {
    hz = std::clamp(hz, 20.0f, 0.45f * kRate);
    float g = std::tan(std::numbers::pi_v<float> * hz / kRate);
    float k = 1.0f / q;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  float low(float v0) {
    float v3 = v0 - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    return v2;
  }
};

void pan_gains(float pan, float& gl, float& gr) {
  float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
  gl = std::cos(a);
  gr = std::sin(a);
}

// Everything written to before the loop is folded: dry stereo plus the two effect sends.
struct Bus {
  std::vector<float> l, r, reverb, delay_l, delay_r;
  explicit Bus(std::size_t n) : l(n), r(n), reverb(n), delay_l(n), delay_r(n) {}
  std::vector<float> scratch;  // one voice, mono, before panning
  // Mixes scratch[0..n) in at `start`; separate loops so each one vectorizes.
  void mix(std::size_t start, std::size_t n, float pan, float rev, float del) {
    float gl, gr;
    pan_gains(pan, gl, gr);
    const float* v = scratch.data();
    auto add = [&](std::vector<float>& dst, float g) {
      if (g == 0.0f) return;
      float* d = dst.data() + start;
      for (std::size_t i = 0; i < n; ++i) d[i] += v[i] * g;
    };
    add(l, gl);
    add(r, gr);
    add(reverb, rev);
    add(delay_l, del * gl);
    add(delay_r, del * gr);
  }
};

int note_number(const std::string& s) {
  static constexpr int kLetter[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (s.empty() || s[0] < 'A' || s[0] > 'G') return -1;
  int pc = kLetter[s[0] - 'A'];
  std::size_t i = 1;
  while (i < s.size() && (s[i] == '#' || s[i] == 'b')) pc += s[i++] == '#' ? 1 : -1;
  if (i >= s.size()) return -1;
  int octave = std::atoi(s.c_str() + i);
  return 12 * (octave + 1) + pc;
}

struct NoteEvent {
  double start_step;
  double length_steps;
  int note;
  float pan;
};

std::vector<std::string> tokens_of(const std::string& pattern) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    while (i < pattern.size() && (pattern[i] == ' ' || pattern[i] == '\n')) ++i;
    std::size_t j = i;
    while (j < pattern.size() && pattern[j] != ' ' && pattern[j] != '\n') ++j;
    if (j > i) {
      std::string t = pattern.substr(i, j - i);
      if (t != "|") out.push_back(std::move(t));
    }
    i = j;
  }
  return out;
}

double swung(double step, float swing) { return (int(step) % 4 == 2) ? step + swing : step; }

std::vector<NoteEvent> note_events(const Part& part, int total_steps, float swing) {
  std::vector<NoteEvent> events;
  auto tokens = tokens_of(part.pattern);
  if (tokens.empty() || part.steps <= 0) return events;
  std::vector<std::size_t> active;
  int count = total_steps / part.steps;
  for (int i = 0; i < count; ++i) {
    const std::string& tok = tokens[std::size_t(i) % tokens.size()];
    if (tok == "-") {
      for (auto a : active) events[a].length_steps += part.steps;
      continue;
    }
    active.clear();
    if (tok == ".") continue;
    std::vector<int> notes;
    std::size_t p = 0;
    while (p <= tok.size()) {
      std::size_t q = tok.find('+', p);
      if (q == std::string::npos) q = tok.size();
      int n = note_number(tok.substr(p, q - p));
      if (n >= 0) notes.push_back(n + part.transpose);
      p = q + 1;
    }
    for (std::size_t k = 0; k < notes.size(); ++k) {
      float offset = notes.size() > 1 ? (float(k) / float(notes.size() - 1) - 0.5f) * part.inst.spread : 0.0f;
      active.push_back(events.size());
      events.push_back({swung(double(i) * part.steps, swing), double(part.steps), notes[k], part.inst.pan + offset});
    }
  }
  return events;
}

std::size_t frame_at(double step, int bpm) { return std::size_t(std::llround(step * 60.0 * kRate / (4.0 * bpm))); }

// Release falls to -60 dB after 2.3 release times; rendering stops there.
std::size_t tail_frames(const Adsr& env) { return std::size_t(env.release * 2.3f * kRate) + 1; }

template <Wave W>
inline float oscillate(const Instrument& in, const SineTable& sn, float t, float step, float level) {
  if constexpr (W == Wave::Sine) {
    return sn(t);
  } else if constexpr (W == Wave::Triangle) {
    return 1.0f - 4.0f * std::fabs(t - 0.5f);
  } else if constexpr (W == Wave::Saw) {
    return 2.0f * t - 1.0f - poly_blep(t, step);
  } else if constexpr (W == Wave::Square) {
    float pw = in.pulse_width;
    float t2 = t + 1.0f - pw;
    if (t2 >= 1.0f) t2 -= 1.0f;
    return (t < pw ? 1.0f : -1.0f) + poly_blep(t, step) - poly_blep(t2, step);
  } else {
    return sn(t + in.fm_index * level * sn(t * in.fm_ratio));
  }
}

// The waveform is a template argument so the per-sample loop has no switch in it.
template <Wave W>
void render_note_as(const Instrument& in, const NoteEvent& ev, std::size_t start, std::size_t held, Bus& bus) {
  const SineTable& sn = sine();
  float freq = 440.0f * std::exp2((float(ev.note) - 69.0f) / 12.0f);
  float dt = freq / kRate;
  float dt2 = in.detune_cents != 0.0f ? dt * std::exp2(in.detune_cents / 1200.0f) : 0.0f;
  std::size_t total = held + tail_frames(in.env);
  std::size_t attack = std::max<std::size_t>(1, std::size_t(in.env.attack * kRate));
  float dcoef = std::exp(-3.0f / (std::max(in.env.decay, 0.001f) * kRate));
  float rcoef = std::exp(-3.0f / (std::max(in.env.release, 0.001f) * kRate));
  float vib_dt = in.vibrato_hz / kRate;
  float vib_depth = in.vibrato_cents * 0.000578f;  // cents to a frequency ratio, near 1
  std::size_t vib_delay = std::size_t(0.25f * kRate);
  bus.scratch.resize(total);
  float* out = bus.scratch.data();
  std::size_t i = 0;
  float drive_norm = in.drive > 0.0f ? 1.0f / fast_tanh(1.0f + in.drive) : 1.0f;
  float pre = 1.0f + in.drive;

  Svf filter;
  float level = 0.0f, phase = 0.0f, phase2 = 0.31f, vib_phase = 0.0f;
  const bool filter_on = in.cutoff_hz < 0.4f * kRate || in.cutoff_env > 0.0f;
  const bool vibrato = in.vibrato_cents > 0.0f;
  const bool fades_out = in.env.sustain <= 0.0f;
  constexpr float kSilent = 1e-3f;  // -60 dB: stop rendering, nothing audible is left
  for (; i < total; ++i) {
    if (i < attack && i < held) {
      level = float(i + 1) / float(attack);
    } else if (i < held) {
      level = in.env.sustain + (level - in.env.sustain) * dcoef;
      if (fades_out && level < kSilent) break;
    } else {
      level *= rcoef;
      if (level < kSilent) break;
    }
    if (filter_on && (i & 15) == 0) filter.set(in.cutoff_hz * (1.0f + in.cutoff_env * level), in.resonance);
    float d = dt;
    if (vibrato && i > vib_delay) {
      vib_phase += vib_dt;
      if (vib_phase >= 1.0f) vib_phase -= 1.0f;
      d *= 1.0f + vib_depth * sn(vib_phase);
    }
    float s = oscillate<W>(in, sn, phase, d, level);
    phase += d;
    if (phase >= 1.0f) phase -= 1.0f;
    if (dt2 > 0.0f) {
      float d2 = dt2 * (d / dt);
      s = 0.5f * (s + oscillate<W>(in, sn, phase2, d2, level));
      phase2 += d2;
      if (phase2 >= 1.0f) phase2 -= 1.0f;
    }
    if (in.drive > 0.0f) s = fast_tanh(s * pre) * drive_norm;
    if (filter_on) s = filter.low(s);
    out[i] = s * level * in.gain;
  }
  bus.mix(start, i, ev.pan, in.reverb_send, in.delay_send);
}

void render_note(const Instrument& in, const NoteEvent& ev, std::size_t start, std::size_t held, Bus& bus) {
  switch (in.wave) {
    case Wave::Sine: return render_note_as<Wave::Sine>(in, ev, start, held, bus);
    case Wave::Triangle: return render_note_as<Wave::Triangle>(in, ev, start, held, bus);
    case Wave::Saw: return render_note_as<Wave::Saw>(in, ev, start, held, bus);
    case Wave::Square: return render_note_as<Wave::Square>(in, ev, start, held, bus);
    case Wave::Fm: return render_note_as<Wave::Fm>(in, ev, start, held, bus);
  }
}

std::size_t drum_length(Drum d) {
  switch (d) {
    case Drum::Kick: return std::size_t(0.45f * kRate);
    case Drum::Snare: return std::size_t(0.3f * kRate);
    case Drum::Hat: return std::size_t(0.08f * kRate);
    case Drum::OpenHat: return std::size_t(0.4f * kRate);
    case Drum::Crash: return std::size_t(2.0f * kRate);
    case Drum::Clap: return std::size_t(0.3f * kRate);
    case Drum::Tom: return std::size_t(0.5f * kRate);
  }
  return 0;
}

// Exponential decay with time constant tau, one multiply per sample.
struct Decay {
  float v = 1.0f, k;
  explicit Decay(float tau) : k(std::exp(-1.0f / (tau * kRate))) {}
  float next() { return v *= k; }
};

void render_drum(const DrumPart& dp, float velocity, std::size_t start, std::uint32_t seed, Bus& bus) {
  const SineTable& sn = sine();
  Rng rng(seed);
  std::size_t n = drum_length(dp.drum);
  bus.scratch.resize(n);
  float* out = bus.scratch.data();
  float gain = dp.gain * velocity;
  Svf hp;
  float phase = 0.0f, prev = 0.0f;
  float ramp = 1.0f / (0.001f * kRate);  // 1 ms fade-in: no click at the hit
  switch (dp.drum) {
    case Drum::Hat:
    case Drum::OpenHat:
    case Drum::Crash: hp.set(7000.0f * dp.tune, 0.7f); break;
    case Drum::Snare:
    case Drum::Clap: hp.set(1800.0f * dp.tune, 0.8f); break;
    default: break;
  }
  const float tau = dp.drum == Drum::Kick ? 0.16f
                    : dp.drum == Drum::Tom ? 0.18f
                    : dp.drum == Drum::Snare ? 0.07f
                    : dp.drum == Drum::Hat ? 0.018f
                    : dp.drum == Drum::OpenHat ? 0.12f
                    : dp.drum == Drum::Crash ? 0.6f
                                             : 0.09f;
  Decay body(tau), sweep(dp.drum == Drum::Kick ? 0.035f : 0.08f), tone(0.05f);
  for (std::size_t i = 0; i < n; ++i) {
    float t = float(i) / kRate;
    float fade = std::min(1.0f, float(i) * ramp);
    float env = body.next();
    float s = 0.0f;
    switch (dp.drum) {
      case Drum::Kick: {
        // Sine pitch-swept from a thump down to a low boom.
        phase += (48.0f + 110.0f * sweep.next()) * dp.tune / kRate;
        s = sn(phase) * env * 1.2f;
        break;
      }
      case Drum::Tom: {
        phase += (90.0f + 60.0f * sweep.next()) * dp.tune / kRate;
        s = sn(phase) * env;
        break;
      }
      case Drum::Snare: {
        phase += 185.0f * dp.tune / kRate;
        float x = rng.next();
        float noise = x - 0.7f * hp.low(x);  // mostly the bright part of the noise
        s = 0.5f * sn(phase) * tone.next() + 0.7f * noise * env;
        break;
      }
      case Drum::Clap: {
        // Three quick bursts and a tail, like hands that never quite land together.
        float b = std::fmod(t, 0.011f);
        float e = std::max(t < 0.033f ? std::exp(-b / 0.006f) : 0.0f, t >= 0.022f ? 0.6f * env : 0.0f);
        float x = rng.next();
        s = (x - prev) * 0.6f * e;
        prev = x;
        break;
      }
      case Drum::Hat:
      case Drum::OpenHat:
      case Drum::Crash: {
        float x = rng.next();
        s = (x - hp.low(x)) * env * 0.8f;  // what the low-pass leaves out
        break;
      }
    }
    out[i] = s * fade * gain;
  }
  bus.mix(start, n, dp.pan, dp.reverb_send, 0.0f);
}

// Runs a stateful effect over the loop's last seconds first (output dropped), then over the whole
// loop: its state at the seam is the state the loop itself leaves, so the wet signal wraps with no
// jump, as long as `warm` is longer than the effect's tail.
template <typename Fx>
void circular(std::size_t n, std::size_t warm, Fx&& fx) {
  warm = std::min(n, warm);
  for (std::size_t i = n - warm; i < n; ++i) fx(i, false);
  for (std::size_t i = 0; i < n; ++i) fx(i, true);
}

struct Comb {
  std::vector<float> buf;
  std::size_t pos = 0;
  float store = 0.0f;
  explicit Comb(std::size_t n) : buf(n) {}
  float process(float in, float feedback, float damp) {
    float out = buf[pos];
    store = out * (1.0f - damp) + store * damp;
    buf[pos] = in + store * feedback;
    if (++pos == buf.size()) pos = 0;
    return out;
  }
};

struct Allpass {
  std::vector<float> buf;
  std::size_t pos = 0;
  explicit Allpass(std::size_t n) : buf(n) {}
  float process(float in) {
    float b = buf[pos];
    float out = b - in;
    buf[pos] = in + b * 0.5f;
    if (++pos == buf.size()) pos = 0;
    return out;
  }
};

// A small Schroeder/Freeverb-style room: parallel damped combs into series allpasses.
// One channel of the room; the two channels differ only in their delay lengths.
void reverb_channel(const Song& song, const std::vector<float>& send, std::vector<float>& out, std::size_t spread) {
  static constexpr std::size_t kCombs[4] = {1557, 1617, 1491, 1422};
  static constexpr std::size_t kAll[2] = {556, 441};
  auto scale = [](std::size_t len) { return len * 48 / 44; };
  std::array<Comb, 4> combs{Comb(scale(kCombs[0] + spread)), Comb(scale(kCombs[1] + spread)), Comb(scale(kCombs[2] + spread)),
                            Comb(scale(kCombs[3] + spread))};
  std::array<Allpass, 2> alls{Allpass(scale(kAll[0] + spread)), Allpass(scale(kAll[1] + spread))};
  const float fb = std::clamp(song.reverb_size, 0.0f, 0.93f);
  const float ret = song.reverb_return * 0.25f;
  // Comb echoes every ~35 ms: 4 s of them fall far below -100 dB.
  circular(out.size(), std::size_t(4 * kRate), [&](std::size_t i, bool write) {
    float in = send[i] * 0.5f;
    float o = 0.0f;
    for (auto& c : combs) o += c.process(in, fb, 0.3f);
    for (auto& a : alls) o = a.process(o);
    if (write) out[i] = o * ret;
  });
}

// Ping-pong echo: the left input repeats on the right and back.
void add_delay(const Song& song, const std::vector<float>& in_l, const std::vector<float>& in_r, std::vector<float>& l,
               std::vector<float>& r, std::size_t n) {
  std::size_t d = std::max<std::size_t>(1, frame_at(song.delay_steps, song.bpm));
  std::vector<float> bl(d), br(d);
  std::size_t pos = 0;
  float fb = std::clamp(song.delay_feedback, 0.0f, 0.9f);
  // Enough repeats for the echo to fall by 100 dB.
  std::size_t repeats = fb > 0.0f ? std::size_t(std::ceil(std::log(1e-5f) / std::log(fb))) + 1 : 1;
  circular(n, repeats * d, [&](std::size_t i, bool write) {
    float ol = bl[pos], orr = br[pos];
    bl[pos] = in_l[i] + orr * fb;
    br[pos] = in_r[i] + ol * fb;
    if (++pos == d) pos = 0;
    if (write) {
      l[i] += orr * song.delay_return;
      r[i] += ol * song.delay_return;
    }
  });
}

// Gentle above the knee, linear below it: loud hits round off instead of clipping.
float soft_limit(float x) {
  constexpr float kKnee = 0.6f;
  float a = std::fabs(x);
  if (a <= kKnee) return x;
  float y = kKnee + (1.0f - kKnee) * fast_tanh((a - kKnee) / (1.0f - kKnee));
  return std::copysign(y, x);
}

}  // namespace

std::size_t song_frames(const Song& song) {
  if (song.bpm <= 0 || song.bars <= 0) return 0;
  return frame_at(double(song.bars) * 16.0, song.bpm);
}

std::vector<std::int16_t> render_song(const Song& song) {
  const std::size_t loop = song_frames(song);
  if (loop == 0) return {};
  const int total_steps = song.bars * 16;

  // Every note and drum hit, with its place in the loop.
  struct Job {
    const Instrument* inst = nullptr;  // a note when set, else a drum hit
    const DrumPart* drum = nullptr;
    NoteEvent ev{};
    float velocity = 0.0f;
    std::uint32_t seed = 0;
    std::size_t start = 0, held = 0, end = 0;
  };
  std::vector<Job> jobs;
  for (const Part& p : song.parts) {
    for (const NoteEvent& ev : note_events(p, total_steps, song.swing)) {
      Job j;
      j.inst = &p.inst;
      j.ev = ev;
      j.start = frame_at(ev.start_step, song.bpm);
      j.held = std::max<std::size_t>(1, frame_at(ev.length_steps * p.inst.gate, song.bpm));
      j.end = j.start + j.held + tail_frames(p.inst.env);
      jobs.push_back(j);
    }
  }
  std::uint32_t hit = 0;
  for (const DrumPart& dp : song.drums) {
    std::vector<float> vel;
    for (char c : dp.pattern) {
      if (c == 'x') vel.push_back(1.0f);
      else if (c == 'o') vel.push_back(0.55f);
      else if (c == '.') vel.push_back(0.0f);
    }
    if (vel.empty()) continue;
    for (int st = 0; st < total_steps; ++st) {
      ++hit;
      float v = vel[std::size_t(st) % vel.size()];
      if (v <= 0.0f) continue;
      Job j;
      j.drum = &dp;
      j.velocity = v;
      j.seed = song.seed * 0x9e3779b1u ^ (hit * 0x85ebca6bu);
      j.start = frame_at(swung(st, song.swing), song.bpm);
      j.end = j.start + drum_length(dp.drum);
      jobs.push_back(j);
    }
  }

  // The loop is cut into a fixed number of time slices rendered on their own threads. The count
  // does not depend on the machine, and slices are summed in order: the same samples everywhere.
  constexpr std::size_t kSlices = 4;
  struct Slice {
    std::size_t lo = 0, hi = 0;
    std::vector<const Job*> jobs;
    std::unique_ptr<Bus> bus;
  };
  std::array<Slice, kSlices> slices;
  for (std::size_t k = 0; k < kSlices; ++k) slices[k].lo = slices[k].hi = loop * k / kSlices;
  for (const Job& j : jobs) {
    Slice& sl = slices[std::min(kSlices - 1, j.start * kSlices / loop)];
    sl.jobs.push_back(&j);
    sl.hi = std::max(sl.hi, j.end);
  }
  auto render_slice = [](Slice& sl) {
    sl.bus = std::make_unique<Bus>(sl.hi - sl.lo);
    for (const Job* j : sl.jobs) {
      if (j->inst) render_note(*j->inst, j->ev, j->start - sl.lo, j->held, *sl.bus);
      else render_drum(*j->drum, j->velocity, j->start - sl.lo, j->seed, *sl.bus);
    }
  };
  {
    std::vector<std::jthread> workers;
    for (std::size_t k = 1; k < kSlices; ++k) workers.emplace_back(render_slice, std::ref(slices[k]));
    render_slice(slices[0]);
  }

  // Sum the slices into one loop; whatever rang past the loop end lands back on the start.
  Bus bus(loop);
  for (Slice& sl : slices) {
    auto fold = [&](const std::vector<float>& src, std::vector<float>& dst) {
      std::size_t pos = sl.lo;
      for (std::size_t i = 0; i < src.size();) {
        std::size_t run = std::min(src.size() - i, loop - pos);
        for (std::size_t k = 0; k < run; ++k) dst[pos + k] += src[i + k];
        i += run;
        pos = 0;
      }
    };
    fold(sl.bus->l, bus.l);
    fold(sl.bus->r, bus.r);
    fold(sl.bus->reverb, bus.reverb);
    fold(sl.bus->delay_l, bus.delay_l);
    fold(sl.bus->delay_r, bus.delay_r);
    sl.bus.reset();
  }
  // Both reverb channels and the echo run side by side; their wet signals are added after.
  std::vector<float> room_l(loop), room_r(loop);
  {
    std::jthread left([&] { reverb_channel(song, bus.reverb, room_l, 0); });
    std::jthread right([&] { reverb_channel(song, bus.reverb, room_r, 23); });
    add_delay(song, bus.delay_l, bus.delay_r, bus.l, bus.r, loop);
  }
  for (std::size_t i = 0; i < loop; ++i) {
    bus.l[i] += room_l[i];
    bus.r[i] += room_r[i];
  }

  // No DC: a constant offset would thump when the clip starts and stops.
  for (auto* ch : {&bus.l, &bus.r}) {
    double sum = 0.0;
    for (float v : *ch) sum += v;
    float mean = float(sum / double(loop));
    for (float& v : *ch) v -= mean;
  }

  float peak = 1e-9f;
  for (std::size_t i = 0; i < loop; ++i) peak = std::max({peak, std::fabs(bus.l[i]), std::fabs(bus.r[i])});
  // Drive the loudest hits into the limiter knee, then set the peak to -3 dBFS.
  const float drive = 1.25f / peak;
  float limited_peak = soft_limit(1.25f);
  const float out_gain = 0.7079f / limited_peak * 32767.0f;
  std::vector<std::int16_t> out(loop * 2);
  for (std::size_t i = 0; i < loop; ++i) {
    out[2 * i] = std::int16_t(std::lrint(soft_limit(bus.l[i] * drive) * out_gain));
    out[2 * i + 1] = std::int16_t(std::lrint(soft_limit(bus.r[i] * drive) * out_gain));
  }
  return out;
}

}  // namespace vantorel::media
