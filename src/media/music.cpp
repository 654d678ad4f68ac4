/*
 * Keeps nine short songs as note and drum strings and renders one of them to an audio clip by
 * index. The lookups at the end check the index against kTracks, whose entries point to functions
 * that build a fresh Song for render_song. Song functions start from shared voices returned by
 * value, so a change in one track never reaches another. Time is counted in steps, 16 to a bar;
 * the number after a part's notes is the steps per token, so eight tokens of 2 fill one bar.
 */
#include "media/music.h"

#include <array>
#include <memory>

#include "media/synth_audio.h"

namespace vantorel::media {
namespace {

// Ends each copy with a space, so results can be joined with + and the tokens stay apart: rep("E2
// E3", 2) gives "E2 E3 E2 E3 ". A count of 0 gives an empty string.
std::string rep(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s + " ";
  return out;
}

// A few instrument voices the tracks share; each track adjusts them.
Instrument brass() {
  Instrument i;
  i.wave = Wave::Saw;
  i.detune_cents = 9;
  // The four values are attack, decay, sustain level and release; tracks later replace single ones
  // by name.
  i.env = {0.025f, 0.35f, 0.75f, 0.15f};
  i.cutoff_hz = 700;
  i.cutoff_env = 3.5f;
  i.gain = 0.2f;
  i.vibrato_cents = 12;
  i.vibrato_hz = 5.5f;
  i.reverb_send = 0.25f;
  return i;
}

// The level is a parameter because the pad sits under very different mixes: the tracks pass from
// 0.035 to 0.07.
Instrument pad(float gain = 0.06f) {
  Instrument i;
  i.wave = Wave::Saw;
  i.detune_cents = 14;
  i.env = {0.35f, 1.0f, 0.8f, 0.8f};
  i.cutoff_hz = 900;
  i.cutoff_env = 0.5f;
  i.gain = gain;
  i.spread = 0.8f;
  // A full gate holds each chord until the next, so bar-long chords leave no gap between them.
  i.gate = 1.0f;
  i.reverb_send = 0.5f;
  return i;
}

Instrument saw_bass(float cutoff = 380) {
  Instrument i;
  i.wave = Wave::Saw;
  i.env = {0.003f, 0.18f, 0.55f, 0.06f};
  i.cutoff_hz = cutoff;
  i.cutoff_env = 2.5f;
  i.resonance = 1.2f;
  i.gain = 0.32f;
  i.gate = 0.85f;
  return i;
}

Instrument sine_bass() {
  Instrument i;
  // The voice starts as a triangle; the three tracks that use it all switch the wave to Sine and
  // set their own gain.
  i.wave = Wave::Triangle;
  i.env = {0.01f, 0.5f, 0.8f, 0.3f};
  i.cutoff_hz = 500;
  i.gain = 0.38f;
  i.gate = 1.0f;
  return i;
}

Instrument chip(float pw, float gain) {
  Instrument i;
  i.wave = Wave::Square;
  i.pulse_width = pw;
  i.env = {0.002f, 0.08f, 0.6f, 0.04f};
  // 20000 Hz is about the upper limit of hearing, so the filter leaves the bright edge of the
  // square wave alone.
  i.cutoff_hz = 20000;
  i.gain = gain;
  i.gate = 0.8f;
  return i;
}

Instrument bell(float ratio, float index, float decay) {
  Instrument i;
  i.wave = Wave::Fm;
  i.fm_ratio = ratio;
  i.fm_index = index;
  // With sustain at 0 a held note dies away by itself. The same time serves as the release unless
  // a track overrides it.
  i.env = {0.003f, decay, 0.0f, decay};
  i.cutoff_hz = 20000;
  i.gain = 0.2f;
  i.gate = 1.0f;
  return i;
}

Instrument flute() {
  Instrument i;
  i.wave = Wave::Triangle;
  i.env = {0.06f, 0.4f, 0.8f, 0.35f};
  i.cutoff_hz = 2500;
  i.vibrato_cents = 18;
  i.vibrato_hz = 5.0f;
  i.gain = 0.26f;
  i.gate = 0.97f;
  i.reverb_send = 0.45f;
  return i;
}

// In the patterns both x and o mark hits and a dot is a rest; 16 characters make a bar.
DrumPart drum(Drum d, const std::string& pattern, float gain, float pan = 0.0f, float tune = 1.0f) {
  DrumPart p;
  p.drum = d;
  p.pattern = pattern;
  p.gain = gain;
  p.pan = pan;
  p.tune = tune;
  // The || tests bind tighter than ?:, so all three named drums get 0.2 and the others 0.05. Kick
  // and toms stay nearly dry, which keeps the low end clear.
  p.reverb_send = d == Drum::Snare || d == Drum::Clap || d == Drum::Crash ? 0.2f : 0.05f;
  return p;
}

// 0: a proud D-minor march with dotted brass, snare ruffs and a kick on every beat.
Song battle_march() {
  Song s;
  s.bpm = 120;
  s.bars = 8;
  s.seed = 11;
  Instrument lead = brass();
  lead.pan = 0.1f;
  // Adjacent literals join with nothing between them, so each line but the last must end in "|";
  // otherwise "-" and "E5" would merge into one token. Each bar has 16 tokens of one step.
  s.parts.push_back({lead,
                     "D5 - - A4 D5 - - E5 F5 - - - E5 - D5 - | D5 - - C5 Bb4 - - C5 D5 - - - F5 - - - |"
                     "E5 - - D5 C5 - - D5 E5 - - G5 E5 - C5 - | D5 - - - - - - - A4 - - - - - - - |"
                     "F5 - - E5 F5 - - G5 A5 - - - F5 - D5 - | Bb5 - - A5 G5 - - F5 D5 - - - F5 - Bb5 - |"
                     "A5 - - G5 E5 - - F5 G5 - - - C6 - G5 - | A5 - - - G5 - F5 - E5 - - - C#5 - E5 -",
                     1});
  Instrument horns = pad(0.07f);
  // Down from the pad's 0.35, so that the chord speaks close to the downbeat of a march.
  horns.env.attack = 0.08f;
  horns.cutoff_hz = 1100;
  s.parts.push_back({horns, "F3+A3+D4 | F3+Bb3+D4 | E3+G3+C4 | F3+A3+D4 | F3+A3+D4 | F3+Bb3+D4 | E3+G3+C4 | E3+A3+C#4", 16});
  // The roots follow the horns bar by bar: D, Bb, C, D, D, Bb, C, A. The repeat counts add up to
  // the eight bars, so a changed chord has to be changed in both parts.
  s.parts.push_back({saw_bass(),
                     rep("D2 . D3 . D2 . A2 .", 1) + rep("Bb1 . Bb2 . Bb1 . F2 .", 1) + rep("C2 . C3 . C2 . G2 .", 1) +
                         rep("D2 . D3 . D2 . A2 .", 2) + rep("Bb1 . Bb2 . Bb1 . F2 .", 1) + rep("C2 . C3 . C2 . G2 .", 1) +
                         rep("A1 . A2 . A1 . E2 .", 1),
                     2});
  s.drums.push_back(drum(Drum::Kick, "x...o...x...o...", 0.9f));
  s.drums.push_back(drum(Drum::Snare, "....x..o....x.oo | ....x..o..o.x.xx", 0.45f, -0.1f));
  s.drums.push_back(drum(Drum::Hat, "o.o.o.o.o.o.o.o.", 0.16f, 0.3f));
  // One hit and seven silent bars make the row as long as the song, so the crash marks only its
  // start.
  s.drums.push_back(drum(Drum::Crash, "x..............." + rep("................", 7), 0.22f, -0.3f));
  s.reverb_size = 0.8f;
  s.reverb_return = 0.35f;
  // No part of this song sets an echo send, so the echo return is shut.
  s.delay_return = 0.0f;
  return s;
}

// 1: a fast E-minor chiptune chase: square leads, a pulse arpeggio and a hopping triangle bass.
Song chiptune_chase() {
  Song s;
  s.bpm = 160;
  s.bars = 8;
  s.seed = 23;
  Instrument lead = chip(0.25f, 0.2f);
  lead.vibrato_cents = 10;
  lead.vibrato_hz = 7;
  lead.delay_send = 0.25f;
  s.parts.push_back({lead,
                     "E5 - B4 - E5 - G5 - F#5 - E5 - D5 - B4 - | C5 - E5 - G5 - C6 - B5 - G5 - E5 - G5 - |"
                     "F#5 - A5 - D6 - A5 - F#5 - D5 - F#5 - A5 - | B5 - - - A5 - G5 - F#5 - - - D#5 - - - |"
                     "E5 E5 . E5 G5 - E5 - B5 - A5 - G5 - F#5 - | G5 - E5 - C5 - E5 - G5 - C6 - E6 - - - |"
                     "C6 - B5 - A5 - E5 - A5 - C6 - B5 - A5 - | B5 - - - F#5 - - - D#5 - - - B4 - - -",
                     1});
  Instrument arp = chip(0.125f, 0.07f);
  arp.gate = 0.5f;
  arp.pan = -0.35f;
  // Four notes played four times fill the 16 steps of a bar. The chords are E minor, C, D, B, E
  // minor, C, A minor and B, and the bass below hops in octaves on the same roots.
  s.parts.push_back({arp,
                     rep("E4 G4 B4 E5", 4) + rep("C4 E4 G4 C5", 4) + rep("D4 F#4 A4 D5", 4) + rep("B3 D#4 F#4 B4", 4) +
                         rep("E4 G4 B4 E5", 4) + rep("C4 E4 G4 C5", 4) + rep("A3 C4 E4 A4", 4) + rep("B3 D#4 F#4 B4", 4),
                     1});
  // The gain of 0 is never heard: wave and gain are replaced next, while the short envelope and
  // open filter of chip stay.
  Instrument bass = chip(0.5f, 0.0f);
  bass.wave = Wave::Triangle;
  bass.gain = 0.45f;
  bass.gate = 0.7f;
  s.parts.push_back({bass,
                     rep("E2 E3", 4) + rep("C2 C3", 4) + rep("D2 D3", 4) + rep("B1 B2", 4) + rep("E2 E3", 4) + rep("C2 C3", 4) +
                         rep("A1 A2", 4) + rep("B1 B2", 4),
                     2});
  s.drums.push_back(drum(Drum::Kick, "x.....x.x.......", 0.8f, 0.0f, 1.2f));
  // Two bars long against the kick's one; the extra hits close the second bar.
  s.drums.push_back(drum(Drum::Snare, "....x.......x... | ....x.......x.oo", 0.35f, 0.0f, 1.3f));
  s.drums.push_back(drum(Drum::Hat, "xoooxoooxoooxooo", 0.12f, 0.35f));
  s.reverb_return = 0.15f;
  s.delay_steps = 3;
  s.delay_feedback = 0.3f;
  s.delay_return = 0.35f;
  return s;
}

// 2: dark and tense in C minor: a pulsing low ostinato, a cold pad, a heartbeat kick.
Song dark_tension() {
  Song s;
  s.bpm = 90;
  s.bars = 8;
  s.seed = 37;
  Instrument ost = saw_bass(260);
  ost.gain = 0.26f;
  ost.cutoff_env = 4.0f;
  ost.gate = 0.6f;
  ost.delay_send = 0.15f;
  // Each phrase is one bar of 16 tokens over a repeated root. The third token is the octave and
  // the seventh lies a semitone above it, here C3 and then Db3; that clash carries the tension.
  const std::string cm = "C2 C2 C3 C2 C2 C2 Db3 C2 C2 C2 C3 C2 G2 C2 Bb2 C2";
  const std::string ab = "Ab1 Ab1 Ab2 Ab1 Ab1 Ab1 A2 Ab1 Ab1 Ab1 Ab2 Ab1 Eb2 Ab1 G2 Ab1";
  const std::string g = "G1 G1 G2 G1 G1 G1 Ab2 G1 G1 G1 G2 G1 D2 G1 F2 G1";
  const std::string db = "Db2 Db2 Db3 Db2 Db2 Db2 D3 Db2 Db2 Db2 Db3 Db2 Ab2 Db2 C3 Db2";
  // The phrases have no trailing space, so every join adds one; without it "C2" and "C2" would
  // read "C2C2". Their order matches the chords of the strings below.
  s.parts.push_back({ost, cm + " " + cm + " " + ab + " " + g + " " + cm + " " + cm + " " + db + " " + g, 1});
  Instrument strings = pad(0.055f);
  // More than three times the pad's own attack of 0.35, so each bar-long chord swells in slowly.
  strings.env.attack = 1.2f;
  strings.cutoff_hz = 700;
  strings.vibrato_cents = 8;
  s.parts.push_back({strings, "G3+C4+Eb4 | G3+C4+Eb4 | Ab3+C4+Eb4 | G3+B3+D4 | G3+C4+Eb4 | G3+C4+Eb4 | Ab3+Db4+F4 | G3+B3+D4", 16});
  Instrument glass = bell(3.5f, 1.6f, 1.4f);
  glass.gain = 0.12f;
  glass.reverb_send = 0.6f;
  glass.delay_send = 0.4f;
  glass.pan = 0.3f;
  s.parts.push_back({glass, "G5 - - - | Ab5 - G5 - | C6 - - - | B5 - - - | G5 - - - | Ab5 - Bb5 - | Ab5 - - - | G5 - F5 -", 4});
  s.drums.push_back(drum(Drum::Kick, "x..o............", 0.55f, 0.0f, 0.8f));
  s.drums.push_back(drum(Drum::Hat, "..o...o...o...o.", 0.08f, -0.4f));
  // The first bar is silent and both hits fall on the last beat of the second.
  s.drums.push_back(drum(Drum::Tom, "................ | ............o.o.", 0.3f, 0.3f, 0.8f));
  s.reverb_size = 0.86f;
  s.reverb_return = 0.45f;
  s.delay_steps = 6;
  s.delay_feedback = 0.45f;
  s.delay_return = 0.3f;
  return s;
}

// 3: comic and bouncy in F: swung oom-pah tuba, off-beat plucks, a cheeky staccato tune.
Song comic_bounce() {
  Song s;
  s.bpm = 125;
  s.bars = 8;
  s.swing = 0.45f;
  s.seed = 41;
  Instrument tune = chip(0.5f, 0.17f);
  tune.cutoff_hz = 3000;
  tune.gate = 0.55f;
  tune.vibrato_cents = 15;
  tune.pan = 0.15f;
  tune.reverb_send = 0.15f;
  s.parts.push_back({tune,
                     "C5 . A4 . F4 . A4 C5 | D5 . C5 . A4 . F#4 . | G4 . Bb4 . D5 . Bb4 . | C5 . Bb4 . G4 . E4 . |"
                     "F4 G4 A4 . C5 . A4 . | F#4 G4 A4 . D5 . C5 . | Bb4 . A4 . G4 . D5 . | E5 . G5 . C5 . . .",
                     2});
  Instrument tuba = saw_bass(300);
  tuba.gain = 0.34f;
  tuba.gate = 0.5f;
  // Replaces the whole envelope of saw_bass; the attack goes from 0.003 to 0.01, for a start that
  // sounds blown rather than plucked.
  tuba.env = {0.01f, 0.15f, 0.6f, 0.08f};
  // The four bars, on F, D, G and C, go twice into the eight-bar tune, whose second half follows
  // the same roots. The plucks have the same length.
  s.parts.push_back({tuba, "F2 C2 F2 C2 | D2 A1 D2 A1 | G2 D2 G2 D2 | C2 G1 C2 G1", 4});
  Instrument pluck = bell(1.0f, 1.2f, 0.25f);
  pluck.gain = 0.08f;
  pluck.gate = 0.4f;
  pluck.spread = 0.5f;
  // Rests on beats 1 and 3 leave those to the tuba, and the chords land on 2 and 4. Over the
  // tuba's C the last one, E, G and Bb, makes a C7 that leads back to F.
  s.parts.push_back({pluck,
                     ". F4+A4+C5 . F4+A4+C5 | . F#4+A4+C5 . F#4+A4+C5 | . G4+Bb4+D5 . G4+Bb4+D5 | . E4+G4+Bb4 . E4+G4+Bb4",
                     4});
  s.drums.push_back(drum(Drum::Kick, "x.......x.......", 0.6f));
  s.drums.push_back(drum(Drum::Clap, "....o.......o...", 0.3f, 0.1f));
  s.drums.push_back(drum(Drum::Hat, "o.o.o.o.o.o.o.o.", 0.12f, -0.3f));
  // Seven silent bars, then a fill in the last one.
  s.drums.push_back(drum(Drum::Tom, rep("................", 7) + "........o.o.x.x.", 0.35f, 0.2f, 1.6f));
  s.reverb_return = 0.2f;
  s.delay_return = 0.0f;
  return s;
}

// 4: sad and slow in A minor: a soft piano arpeggio and a singing flute line.
Song sad_farewell() {
  Song s;
  s.bpm = 72;
  // Six bars of four beats at 72 bpm last 20 seconds. Each pattern below holds six bars, and with
  // no drums the piano keeps the pulse.
  s.bars = 6;
  s.seed = 53;
  s.parts.push_back({flute(),
                     "E5 - - - - - D5 C5 | C5 - - - A4 - - - | G4 - - - C5 - E5 - | D5 - - - - - B4 - |"
                     "A4 - C5 - F5 - E5 D5 | B4 - - - G#4 - - -",
                     2});
  Instrument piano = bell(1.0f, 0.9f, 1.2f);
  // bell made the release as long as the decay, 1.2. A two-step note lasts 0.42 s here and the
  // gate holds it for 0.83 s, so a shorter release keeps the ringing notes from piling up.
  piano.env.release = 0.5f;
  piano.gate = 2.0f;  // held past the next note, like a sustain pedal
  piano.gain = 0.11f;
  piano.reverb_send = 0.5f;
  piano.pan = -0.2f;
  s.parts.push_back({piano,
                     "A2 E3 A3 C4 E4 C4 A3 E3 | F2 C3 F3 A3 C4 A3 F3 C3 | C3 G3 C4 E4 G4 E4 C4 G3 |"
                     "G2 D3 G3 B3 D4 B3 G3 D3 | F2 C3 F3 A3 C4 A3 F3 C3 | E2 B2 E3 G#3 B3 G#3 E3 B2",
                     2});
  Instrument bass = sine_bass();
  bass.wave = Wave::Sine;
  bass.gain = 0.3f;
  s.parts.push_back({bass, "A1 | F1 | C2 | G1 | F1 | E1", 16});
  Instrument strings = pad(0.035f);
  strings.env.attack = 1.5f;
  strings.cutoff_hz = 600;
  // The last chord is E major: its G# is a semitone below A and pulls the ear back to the first
  // bar.
  s.parts.push_back({strings, "A3+C4+E4 | A3+C4+F4 | G3+C4+E4 | G3+B3+D4 | A3+C4+F4 | G#3+B3+E4", 16});
  s.reverb_size = 0.88f;
  s.reverb_return = 0.5f;
  s.delay_return = 0.0f;
  return s;
}

// 5: a bright C-major victory fanfare that loops: brass calls, timpani-like toms, cymbals.
Song victory_fanfare() {
  Song s;
  s.bpm = 100;
  s.bars = 8;
  s.seed = 67;
  Instrument lead = brass();
  lead.cutoff_hz = 900;
  lead.gain = 0.22f;
  s.parts.push_back({lead,
                     "C5 - - C5 C5 - C5 - E5 - - - G5 - - - | A5 - - - G5 - F5 - A5 - - - C6 - - - |"
                     "B5 - - - A5 - G5 - D5 - - - G5 - - - | C6 - - - - - - - G5 - - - E5 - - - |"
                     "A5 - - A5 A5 - G5 - E5 - - - A5 - - - | F5 - - - A5 - - - C6 - - - A5 - - - |"
                     "G5 - - - F5 - E5 - D5 - - - B4 - - - | G5 - - - - - - - D5 - E5 - F5 - D5 -",
                     1});
  Instrument second = brass();
  second.gain = 0.12f;
  second.pan = -0.35f;
  second.cutoff_hz = 600;
  // Two notes are often enough because the bass supplies the root: E4+G4 over C is C major. In the
  // last bar D, F and B over G make a G7, which leads back to the opening C.
  s.parts.push_back({second, "E4+G4 | F4+A4 | D4+G4 | E4+G4 | E4+A4 | F4+A4 | D4+G4 | D4+F4+B4", 16});
  s.parts.push_back({saw_bass(420),
                     rep("C2 . C2 C3 C2 . G2 .", 1) + rep("F2 . F2 F3 F2 . C3 .", 1) + rep("G2 . G2 G3 G2 . D3 .", 1) +
                         rep("C2 . C2 C3 C2 . G2 .", 1) + rep("A1 . A1 A2 A1 . E2 .", 1) + rep("F2 . F2 F3 F2 . C3 .", 1) +
                         rep("G2 . G2 G3 G2 . D3 .", 2),
                     2});
  s.drums.push_back(drum(Drum::Kick, "x.......x.x.....", 0.8f));
  s.drums.push_back(drum(Drum::Snare, "....x.......x...", 0.4f));
  s.drums.push_back(drum(Drum::Hat, "x.o.x.o.x.o.x.o.", 0.13f, 0.3f));
  // Silent until bar 8, where the hits go from one a beat to two a beat.
  s.drums.push_back(drum(Drum::Tom, rep("................", 7) + "x...x...x.x.x.x.", 0.5f, -0.2f, 0.9f));
  // Four bars long, so it goes twice into the song and the crashes open bars 1 and 5.
  s.drums.push_back(drum(Drum::Crash, "x..............." + rep("................", 3), 0.22f, 0.3f));
  s.reverb_size = 0.82f;
  s.reverb_return = 0.35f;
  s.delay_return = 0.0f;
  return s;
}

// 6: a mysterious night in E Phrygian: FM bells with echoes over a slow, hollow pad.
Song moonlit_mystery() {
  Song s;
  s.bpm = 80;
  s.bars = 6;
  s.seed = 71;
  Instrument bells = bell(3.5f, 2.2f, 1.2f);
  bells.gain = 0.17f;
  bells.delay_send = 0.5f;
  bells.reverb_send = 0.4f;
  bells.pan = 0.2f;
  s.parts.push_back({bells,
                     "E5 . B4 . G5 . . F#5 | F5 . . . C5 . A4 . | E5 . G5 . B5 . . A5 |"
                     "F#5 . . . D5 . A4 . | G5 . E5 . C5 . E5 . | D#5 . . . F#5 . B4 .",
                     2});
  // The 0.05 passed here gives way to the 0.09 set below: a triangle has much weaker overtones
  // than the pad's saw and needs more level to be heard.
  Instrument hollow = pad(0.05f);
  hollow.wave = Wave::Triangle;
  hollow.detune_cents = 7;
  hollow.env.attack = 1.0f;
  hollow.gain = 0.09f;
  // The last chord is B major, and its D#, which the bells also play, leads back to E.
  s.parts.push_back({hollow, "E3+G3+B3 | F3+A3+C4 | E3+G3+B3 | D3+F#3+A3 | C3+E3+G3 | B2+D#3+F#3", 16});
  Instrument bass = sine_bass();
  bass.wave = Wave::Sine;
  bass.gain = 0.32f;
  // The root is held for six tokens, 12 steps, and the note a fourth below it for the other four.
  // As the literals join directly, the first one has to end in "|".
  s.parts.push_back({bass, "E2 - - - - - B1 - | F2 - - - - - C2 - | E2 - - - - - B1 - | D2 - - - - - A1 - |"
                           "C2 - - - - - G1 - | B1 - - - - - F#1 -",
                     2});
  s.drums.push_back(drum(Drum::Hat, "..o...o...o..oo.", 0.07f, 0.4f));
  s.drums.push_back(drum(Drum::Kick, "x.........o.....", 0.45f, 0.0f, 0.9f));
  s.reverb_size = 0.88f;
  s.reverb_return = 0.45f;
  s.delay_steps = 3;
  s.delay_feedback = 0.5f;
  s.delay_return = 0.35f;
  return s;
}

// 7: a driving E-minor rock beat with overdriven power chords and a riff on top.
Song rock_drive() {
  Song s;
  s.bpm = 144;
  s.bars = 12;
  s.seed = 83;
  // Starts from a bare Instrument instead of a shared voice, so fields not set here keep the
  // struct's defaults.
  Instrument guitar;
  guitar.wave = Wave::Saw;
  guitar.detune_cents = 11;
  guitar.drive = 4.0f;
  guitar.env = {0.003f, 0.12f, 0.55f, 0.06f};
  guitar.cutoff_hz = 1400;
  guitar.cutoff_env = 1.2f;
  guitar.gain = 0.07f;
  guitar.gate = 0.8f;
  guitar.spread = 0.9f;
  // Eight hits of two steps fill one bar. The chords have root, fifth and octave but no third,
  // because overdrive turns a third into harsh extra tones.
  const auto chug = [](const char* chord) { return rep(chord, 8); };
  // Twelve chords for twelve bars: E, E, C, D twice, then A, C, D, B. The bass lists the same
  // roots, so the two must be edited together.
  s.parts.push_back({guitar,
                     chug("E2+B2+E3") + chug("E2+B2+E3") + chug("C3+G3+C4") + chug("D3+A3+D4") + chug("E2+B2+E3") +
                         chug("E2+B2+E3") + chug("C3+G3+C4") + chug("D3+A3+D4") + chug("A2+E3+A3") + chug("C3+G3+C4") +
                         chug("D3+A3+D4") + chug("B2+F#3+B3"),
                     2});
  Instrument lead = chip(0.5f, 0.14f);
  lead.wave = Wave::Saw;
  lead.drive = 2.0f;
  lead.cutoff_hz = 2600;
  lead.vibrato_cents = 20;
  lead.gate = 0.95f;
  lead.pan = 0.2f;
  lead.delay_send = 0.2f;
  lead.reverb_send = 0.2f;
  // Four bars long, so it goes three times into the twelve; the third pass runs over A, C, D, B
  // instead of E, E, C, D.
  s.parts.push_back({lead,
                     "E4 - G4 - A4 - B4 - - - D5 - B4 - A4 - | G4 - - - E4 - - - - - - - - - - - |"
                     "C5 - B4 - G4 - E4 - G4 - - - A4 - B4 - | A4 - - - F#4 - D4 - F#4 - - - - - - -",
                     1, 12});
  Instrument bass = saw_bass(500);
  bass.gain = 0.26f;
  s.parts.push_back({bass,
                     rep("E1", 8) + rep("E1", 8) + rep("C2", 8) + rep("D2", 8) + rep("E1", 8) + rep("E1", 8) + rep("C2", 8) +
                         rep("D2", 8) + rep("A1", 8) + rep("C2", 8) + rep("D2", 8) + rep("B1", 8),
                     2});
  s.drums.push_back(drum(Drum::Kick, "x.....x.x.......", 0.95f));
  s.drums.push_back(drum(Drum::Snare, "....x.......x... | ....x.......x... | ....x.......x... | ....x.......x.xx", 0.5f));
  s.drums.push_back(drum(Drum::Hat, "x.o.x.o.x.o.x.o.", 0.15f, 0.3f));
  // The four-bar row puts a crash on bars 1, 5 and 9, where each round of the riff begins.
  s.drums.push_back(drum(Drum::Crash, "x..............." + rep("................", 3), 0.25f, -0.3f));
  s.reverb_return = 0.18f;
  s.delay_steps = 3;
  s.delay_feedback = 0.25f;
  s.delay_return = 0.2f;
  return s;
}

// 8: calm and peaceful in F: electric-piano arpeggios, a breathy flute, a soft shaker.
Song calm_meadow() {
  Song s;
  s.bpm = 90;
  s.bars = 8;
  s.seed = 97;
  Instrument fl = flute();
  fl.wave = Wave::Sine;
  fl.gain = 0.22f;
  fl.delay_send = 0.2f;
  s.parts.push_back({fl,
                     "A4 - C5 - F5 - E5 - | D5 - C5 - - - G4 - | A4 - D5 - F5 - E5 D5 | D5 - - - C5 - - - |"
                     "A4 - C5 - A5 - G5 - | E5 - - - D5 - C5 - | D5 - C5 - Bb4 - A4 - | G4 - - - - - - -",
                     2});
  Instrument ep = bell(1.0f, 1.4f, 1.0f);
  // Shorter than the 1.0 that bell set, since a gate of 2.0 already makes each note overlap the
  // next.
  ep.env.release = 0.4f;
  ep.gate = 2.0f;
  ep.gain = 0.09f;
  ep.pan = -0.25f;
  ep.reverb_send = 0.4f;
  // Each bar is a broken chord: F, C, D minor, Bb, F, C, Bb, C. The last bar has Bb3 where bar 2
  // has C4, a C7 that leads back to F. The bass plays the same roots.
  s.parts.push_back({ep,
                     "F3 C4 A4 C4 F4 C4 A4 C4 | C3 G3 E4 G3 C4 G3 E4 G3 | D3 A3 F4 A3 D4 A3 F4 A3 | Bb2 F3 D4 F3 Bb3 F3 D4 F3 |"
                     "F3 C4 A4 C4 F4 C4 A4 C4 | C3 G3 E4 G3 C4 G3 E4 G3 | Bb2 F3 D4 F3 Bb3 F3 D4 F3 | C3 G3 E4 G3 Bb3 G3 E4 G3",
                     2});
  Instrument bass = sine_bass();
  bass.wave = Wave::Sine;
  bass.gain = 0.28f;
  s.parts.push_back({bass, "F2 | C2 | D2 | Bb1 | F2 | C2 | Bb1 | C2", 16});
  // The same group, "o.ox", on each of the four beats gives an even ripple.
  s.drums.push_back(drum(Drum::Hat, "o.oxo.oxo.oxo.ox", 0.05f, 0.35f));
  s.drums.push_back(drum(Drum::Kick, "x.........x.....", 0.35f, 0.0f, 0.9f));
  s.reverb_size = 0.84f;
  s.reverb_return = 0.35f;
  s.delay_steps = 4;
  s.delay_feedback = 0.3f;
  s.delay_return = 0.2f;
  return s;
}

// A function pointer instead of a Song lets the table be constexpr, and only the song asked for is
// built.
struct Track {
  const char* name;
  Song (*make)();
};

// The position is the public index, so reordering changes which track a number plays. Keep the
// size equal to the entries: a shorter list would still compile and leave null pointers that
// make_music_track would call.
constexpr std::array<Track, 9> kTracks = {{
    {"Battle March", battle_march},
    {"Chiptune Chase", chiptune_chase},
    {"Dark Tension", dark_tension},
    {"Comic Bounce", comic_bounce},
    {"Sad Farewell", sad_farewell},
    {"Victory Fanfare", victory_fanfare},
    {"Moonlit Mystery", moonlit_mystery},
    {"Rock Drive", rock_drive},
    {"Calm Meadow", calm_meadow},
}};

}  // namespace

// The cast gives the range checks an int to compare with, so signed and unsigned values do not
// mix.
int music_track_count() { return int(kTracks.size()); }

// An index out of range gives an empty name.
std::string music_track_name(int index) {
  if (index < 0 || index >= music_track_count()) return {};
  return kTracks[std::size_t(index)].name;
}

// An index out of range gives null, which the caller has to check. Nothing is cached: each call
// builds and renders the whole song again, so keep the clip if it is played more than once.
scene::AudioClipPtr make_music_track(int index) {
  if (index < 0 || index >= music_track_count()) return nullptr;
  const Track& t = kTracks[std::size_t(index)];
  return std::make_shared<scene::AudioClip>(t.name, render_song(t.make()));
}

}  // namespace vantorel::media
