// The mixer's two buses: the clips' effects under the music, the sum limited, a mirrored clip
// heard mirrored, and the effects switch.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "scene/audio_mixer.h"

namespace vantorel::scene {
namespace {

// Samples are interleaved, frame i at 2i (left) and 2i + 1 (right), so the vector holds two per
// frame. Since the level never changes, a test may read any frame of the output without working
// out the play position.
AudioClipPtr steady(std::int16_t left, std::int16_t right, std::size_t frames = 480) {
  std::vector<std::int16_t> s(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) s[2 * i] = left, s[2 * i + 1] = right;
  return std::make_shared<const AudioClip>("steady", std::move(s));
}

// Takes frames, not samples: 480 frames fill 960 values. Each call carries the voices on from
// where the last one left them.
std::vector<std::int16_t> mix(AudioMixer& m, int frames = 480) {
  std::vector<std::int16_t> out(std::size_t(frames) * 2);
  m.mix(out.data(), frames);
  return out;
}

TEST(AudioMixerBuses, MusicAloneIsUntouchedAndLoudSumsNeverReachFullScale) {
  struct Case {
    std::int16_t music, effect;
    std::int16_t low, high;  // what the sum may come out as
  };
  const Case cases[] = {
      {20000, 0, 20000, 20000},      // music under the limiter's knee (24575) passes as it is
      {-23000, 0, -23000, -23000},
      {20000, 2000, 22000, 22000},   // a quiet effect adds plainly
      {23000, 16384, 26000, 32766},  // above the knee: bent, never full scale
      {32767, 32767, 26000, 32766},
      {-32767, -32767, -32766, -26000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.music) + " + " + std::to_string(c.effect));
    // A new mixer for each case, or the voices of the case before would still be sounding in the
    // sum.
    AudioMixer m;
    m.play(steady(c.music, c.music), false, 1.0f);
    // A zero effect starts no voice at all, so the first two cases hear the music bus by itself.
    if (c.effect) m.play_effect(steady(c.effect, c.effect), 0, false);
    const auto out = mix(m);
    EXPECT_GE(out[100], c.low);
    EXPECT_LE(out[100], c.high);
  }
}

TEST(AudioMixerBuses, AnEffectStartsWhereItsPictureIsAndAMirroredOneSwapsItsSides) {
  AudioMixer m;
  std::vector<std::int16_t> ramp(480 * 2);
  for (std::size_t i = 0; i < 480; ++i) ramp[2 * i] = std::int16_t(i), ramp[2 * i + 1] = std::int16_t(1000 + i);
  auto clip = std::make_shared<const AudioClip>("ramp", ramp);
  // The ramp holds (100, 1100) at frame 100. Starting there with the sides swapped gives 1100, 100
  // as the first pair of the output.
  ASSERT_NE(m.play_effect(clip, 100, true), 0);
  const auto out = mix(m, 4);
  EXPECT_EQ(out, (std::vector<std::int16_t>{1100, 100, 1101, 101, 1102, 102, 1103, 103}));
  // The clip's frames run from 0 to 479, so 480 is the first start with nothing left to play. The
  // answer 0 means that no voice was started.
  EXPECT_EQ(m.play_effect(clip, 480, false), 0) << "a clip already past its end is not played";
}

TEST(AudioMixerBuses, TheEffectsSwitchStopsAndRefusesEffectsButNotMusic) {
  AudioMixer m;
  m.play(steady(1000, 1000), true, 1.0f);
  m.play_effect(steady(500, 500), 0, false);
  EXPECT_EQ(m.voice_count(AudioMixer::Bus::Effects), 1);
  m.set_effects_on(false);
  EXPECT_FALSE(m.effects_on());
  EXPECT_EQ(m.voice_count(AudioMixer::Bus::Effects), 0) << "what played stops";
  EXPECT_EQ(m.play_effect(steady(500, 500), 0, false), 0) << "nothing new starts";
  // The switch belongs to the bus, so plain play() aimed at Effects is refused just as
  // play_effect() is.
  EXPECT_EQ(m.play(steady(500, 500), false, 1.0f, AudioMixer::Bus::Effects), 0);
  EXPECT_EQ(mix(m)[10], 1000) << "the music plays on alone";
  m.set_effects_on(true);
  EXPECT_NE(m.play_effect(steady(500, 500), 0, false), 0);
  EXPECT_EQ(mix(m)[10], 1500);
}

TEST(AudioMixerBuses, ASilentMixerPlaysNothingAndNeverMakesItsClips) {
  AudioMixer m;
  m.play(steady(1000, 1000), true, 1.0f);
  int made = 0;
  // This clip is given a function instead of samples, and the counter shows when the function
  // runs. Its 960 samples are 480 stereo frames.
  auto lazy = std::make_shared<const AudioClip>("lazy", std::function<std::vector<std::int16_t>()>([&made] {
    ++made;
    return std::vector<std::int16_t>(960, 500);
  }));
  m.set_silent(true);
  EXPECT_TRUE(m.silent());
  EXPECT_EQ(m.voice_count(), 0) << "what played stops";
  EXPECT_EQ(m.play(lazy, true, 1.0f), 0);
  EXPECT_EQ(m.play_effect(lazy, 0, false), 0);
  EXPECT_EQ(made, 0) << "a clip that is never heard is never synthesized";
  EXPECT_EQ(mix(m), std::vector<std::int16_t>(960, 0));
  m.set_silent(false);
  EXPECT_NE(m.play(lazy, false, 1.0f), 0);
  // The count is checked before mix(), so play() itself has already had the samples made.
  EXPECT_EQ(made, 1);
  EXPECT_EQ(mix(m)[10], 500);
}

}  // namespace
}  // namespace vantorel::scene
