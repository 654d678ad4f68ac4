#pragma once
// Sound that an audio source plays: interleaved signed 16-bit stereo PCM at the engine's mixing
// rate. src/media makes these (the synthesized music); the engine mixes and outputs them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantorel::scene {

constexpr int kAudioRate = 48000;
constexpr int kAudioChannels = 2;

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<std::int16_t> samples)
      : name_(std::move(name)), samples_(std::move(samples)) {}
  const std::string& name() const { return name_; }
  // Interleaved L, R, L, R ...
  const std::vector<std::int16_t>& samples() const { return samples_; }
  std::size_t frames() const { return samples_.size() / kAudioChannels; }
  double seconds() const { return double(frames()) / kAudioRate; }

 private:
  std::string name_;
  std::vector<std::int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace vantorel::scene
