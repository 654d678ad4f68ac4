#pragma once
// Sound that an audio source plays: interleaved signed 16-bit stereo PCM at the engine's mixing
// rate. src/media makes these (the synthesized music); the engine mixes and outputs them.
#include <cstdint>
#include <functional>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

namespace vantorel::scene {

constexpr int kAudioRate = 48000;
constexpr int kAudioChannels = 2;

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<std::int16_t> samples)
      : name_(std::move(name)), samples_(std::move(samples)) {
    std::call_once(made_, [] {});
  }
  // Sound made on first use (synthesized music): a scene can hold all its tracks and pay only
  // for the one it plays.
  AudioClip(std::string name, std::function<std::vector<std::int16_t>()> make)
      : name_(std::move(name)), make_(std::move(make)) {}
  const std::string& name() const { return name_; }
  // Interleaved L, R, L, R ...
  const std::vector<std::int16_t>& samples() const {
    std::call_once(made_, [this] {
      if (make_) samples_ = make_();
    });
    return samples_;
  }
  std::size_t frames() const { return samples().size() / kAudioChannels; }
  double seconds() const { return double(frames()) / kAudioRate; }

 private:
  std::string name_;
  std::function<std::vector<std::int16_t>()> make_;
  mutable std::once_flag made_;
  mutable std::vector<std::int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace vantorel::scene
