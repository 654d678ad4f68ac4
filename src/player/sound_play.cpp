/*
 * Starts, stops and fades the player scene's looping music, and tints its background from a small
 * colour number. PlayBt::GameSceneLoaded fills in the track number and optional file before the
 * start hooks, and BgmPlay picks between them. The source that start() creates is what BgmStop and
 * BgmFade act on; before that, both do nothing.
 */
#include "player/sound_play.h"

#include "scene/audio_mixer.h"
#include "scene/audio_source.h"
#include "scene/component_registry.h"
#include "scene/engine.h"
#include "scene/resources.h"
#include "scene/toast.h"
#include "scene/widgets.h"
#include "settings/own_music.h"

namespace vantorel::player {

void SoundPlay::BgmPlay() {
  // Nothing is heard: an own file is not even decoded.
  if (engine().mixer().silent()) return;
  // An own file wins over BgmNum, and a failed load ends in silence with a notice, not in the
  // numbered track.
  if (BgmFile) {
    std::string error;
    scene::AudioClipPtr clip = engine().resources().load_audio_file(*BgmFile, error);
    if (!clip) {
      engine().log().write("music: " + error);
      scene::Toasts::of(engine()).show(settings::music_file_failed_notice(error), 5.0);
      return;
    }
    start(clip);
    return;
  }
  // Negative means no music and must return before the lookup. With three tracks, 0 to 2 play and
  // 3 is only logged.
  if (BgmNum < 0) return;
  if (BgmNum >= int(Audio_Arr1.size())) {
    engine().log().write("music: no track " + std::to_string(BgmNum));
    return;
  }
  start(Audio_Arr1[BgmNum]);
}

void SoundPlay::start(scene::AudioClipPtr clip) {
  audioSource = object().add_component<scene::AudioSource>();
  audioSource->clip = std::move(clip);
  audioSource->loop = true;
  audioSource->play_on_awake = false;
  audioSource->volume = 1.0f;
  audioSource->play();
}

void SoundPlay::BgmStop() {
  if (audioSource) audioSource->stop();
}

void SoundPlay::BgmFade(double seconds) {
  if (audioSource) audioSource->fade_out(seconds);
}

// Returns false for 9 to 254 and leaves `out` untouched, so callers must check the result before
// reading it.
bool player_colour(std::int8_t num, PlayerColour& out) {
  // Indexed by the number's 8-bit pattern, so -1 is the clear colour.
  switch (std::uint8_t(num)) {
    case 0: out = {0, 0, 0, 255}; return true;
    case 1: out = {255, 255, 255, 255}; return true;
    case 2: out = {128, 128, 128, 255}; return true;
    case 3: out = {0, 255, 255, 255}; return true;
    case 4: out = {255, 235, 4, 255}; return true;
    case 5: out = {255, 0, 255, 255}; return true;
    case 6: out = {255, 0, 0, 255}; return true;
    case 7: out = {0, 255, 0, 255}; return true;
    case 8: out = {0, 0, 255, 255}; return true;
    case 255: out = {0, 0, 0, 0}; return true;
    default: return false;
  }
}

void BgCPlay::BgColor_Select(std::int8_t num, scene::Object* rimg) {
  auto* view = rimg ? rimg->get_component<scene::ImageView>() : nullptr;
  // An earlier background picture's see-through material goes first, whatever the colour.
  if (view) view->material.reset();
  PlayerColour c;
  // An unknown number keeps the present tints, though the material is already reset by now.
  if (!player_colour(num, c)) return;
  scene::Color tint{c.r, c.g, c.b, c.a};
  if (view) view->color = tint;
  for (const char* name : {"Mask", "Bg_Img", "Canvas"})
    if (scene::Object* o = engine().find(name))
      if (auto* img = o->get_component<scene::ImageView>()) img->color = tint;
}

}  // namespace vantorel::player
