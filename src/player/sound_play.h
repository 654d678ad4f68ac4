#pragma once
// The player scene's music: plays the chosen track in a loop from the movie's set-up to its end.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene/audio_clip.h"
#include "scene/component.h"

namespace vantorel::scene {
class AudioSource;
class ComponentRegistry;
}  // namespace vantorel::scene

namespace vantorel::player {

class SoundPlay : public scene::Component {
 public:
  static constexpr const char* kType = "SoundPlay";
  std::vector<scene::AudioClipPtr> Audio_Arr1 = std::vector<scene::AudioClipPtr>(9);
  scene::AudioSource* audioSource = nullptr;  // made by BgmPlay; goes with the scene
  std::int32_t BgmNum = -1;                    // 0..8, -1 for no music
  // The user's own music file, played in place of track BgmNum; absent for the built-in tracks.
  std::optional<std::string> BgmFile;

  // A music file that is gone or does not decode gives a notice, and nothing plays.
  void BgmPlay();
  void BgmStop();
  // Fades the music to silence over `seconds`; it ends by itself.
  void BgmFade(double seconds);

 private:
  void start(scene::AudioClipPtr clip);
};

class BgCPlay : public scene::Component {
 public:
  static constexpr const char* kType = "BgCPlay";
  // Colours the video view and the backdrops "Mask", "Bg_Img" and "Canvas" by colour number.
  void BgColor_Select(std::int8_t num, scene::Object* rimg);
};

struct PlayerColour {
  std::uint8_t r, g, b, a;
};
// The colour table of the player: black, white, grey, cyan, yellow, magenta, red, green, blue,
// and -1 clear. False for a number that is not in it.
bool player_colour(std::int8_t num, PlayerColour& out);

}  // namespace vantorel::player
