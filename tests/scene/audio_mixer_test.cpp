// The mixer's fade-out: the volume falls evenly sample by sample to silence, then the voice ends
// by itself.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scene/audio_mixer.h"

namespace vantorel::scene {
namespace {

AudioClipPtr constant(std::int16_t value, std::size_t frames) {
  return std::make_shared<AudioClip>("constant", std::vector<std::int16_t>(frames * 2, value));
}

TEST(AudioMixer, AFadeFallsEvenlyToSilenceAndEndsTheVoice) {
  AudioMixer mixer;
  const int voice = mixer.play(constant(10000, 4800), true, 1.0f);
  std::vector<std::int16_t> out(1000 * 2);
  mixer.mix(out.data(), 10);
  EXPECT_EQ(out[0], 10000);
  mixer.fade_out(voice, 0.01);  // 480 frames
  mixer.mix(out.data(), 1000);
  struct Case {
    int frame;
    std::int16_t left;
  };
  // 10000 x (1 - (k + 1) / 480), within one for the float steps.
  for (const Case& c : {Case{0, 9979}, Case{1, 9958}, Case{239, 5000}, Case{478, 20}, Case{479, 0}, Case{999, 0}}) {
    EXPECT_NEAR(out[2 * std::size_t(c.frame)], c.left, 1) << "frame " << c.frame;
    EXPECT_NEAR(out[2 * std::size_t(c.frame) + 1], c.left, 1) << "frame " << c.frame << ", right";
  }
  EXPECT_FALSE(mixer.playing(voice)) << "the voice ended with its fade";
  EXPECT_EQ(mixer.voice_count(), 0);
}

TEST(AudioMixer, FadingASilentVoiceEndsItAtOnce) {
  AudioMixer mixer;
  const int voice = mixer.play(constant(10000, 100), true, 0.0f);
  mixer.fade_out(voice, 0.5);
  EXPECT_EQ(mixer.voice_count(), 0);
}

}  // namespace
}  // namespace vantorel::scene
