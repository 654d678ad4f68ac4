#pragma once
// A small offline synthesizer for the built-in music: oscillators, envelopes, a low-pass filter,
// noise drums and two send effects, driven by compact pattern strings. Songs render as seamless
// loops of a whole number of bars.
#include <cstdint>
#include <string>
#include <vector>

namespace vantorel::media {

enum class Wave { Sine, Triangle, Saw, Square, Fm };

struct Adsr {
  float attack = 0.005f;  // seconds, linear rise
  float decay = 0.2f;     // seconds to fall most of the way to the sustain level
  float sustain = 0.7f;
  float release = 0.15f;  // seconds to fall most of the way to silence
};

struct Instrument {
  Wave wave = Wave::Saw;
  float pulse_width = 0.5f;    // Square only
  float fm_ratio = 2.0f;       // Fm: modulator frequency / carrier frequency
  float fm_index = 0.0f;       // Fm: modulation depth, fades with the envelope
  float detune_cents = 0.0f;   // non-zero adds a second, detuned oscillator
  Adsr env;
  float cutoff_hz = 8000.0f;   // low-pass cutoff at zero envelope
  float cutoff_env = 0.0f;     // cutoff multiplier added at full envelope
  float resonance = 0.707f;    // filter Q
  float drive = 0.0f;          // soft saturation before the filter, 0 = clean
  float vibrato_cents = 0.0f;
  float vibrato_hz = 5.0f;
  float gain = 0.25f;
  float pan = 0.0f;            // -1 left .. 1 right
  float spread = 0.0f;         // pan distance between the notes of a chord
  float gate = 0.95f;          // share of the written length the key is held
  float reverb_send = 0.0f;
  float delay_send = 0.0f;
};

// A melodic voice. Pattern tokens, separated by spaces ("|" is ignored, for bar lines):
// a note "C4", "F#3", "Bb2"; a chord "C4+E4+G4"; "-" holds the previous token; "." is a rest.
// Each token lasts `steps` sixteenth notes; the pattern repeats to fill the song.
struct Part {
  Instrument inst;
  std::string pattern;
  int steps = 1;
  int transpose = 0;  // semitones
};

enum class Drum { Kick, Snare, Hat, OpenHat, Crash, Clap, Tom };

// One character per sixteenth note: 'x' accent, 'o' normal, '.' nothing (spaces and "|" ignored).
struct DrumPart {
  Drum drum = Drum::Kick;
  std::string pattern;
  float gain = 0.5f;
  float pan = 0.0f;
  float tune = 1.0f;  // pitch multiplier
  float reverb_send = 0.0f;
};

struct Song {
  int bpm = 120;
  int bars = 8;  // 16 sixteenths per bar
  float swing = 0.0f;  // delay of off-beat eighths, in sixteenths
  std::vector<Part> parts;
  std::vector<DrumPart> drums;
  float reverb_size = 0.8f;    // comb feedback, 0.7 .. 0.9
  float reverb_return = 0.3f;
  int delay_steps = 3;         // echo time in sixteenths
  float delay_feedback = 0.35f;
  float delay_return = 0.3f;
  std::uint32_t seed = 1;
};

// Frames in one pass of the loop.
std::size_t song_frames(const Song& song);
// Interleaved 16-bit stereo at scene::kAudioRate. Note tails and effect tails that cross the
// loop end come back at the start, so the last frame flows into the first.
std::vector<std::int16_t> render_song(const Song& song);

}  // namespace vantorel::media
