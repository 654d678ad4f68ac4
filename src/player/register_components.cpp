/*
 * Binds the player scene's component types to their kType strings in the engine's registry, with
 * chained calls that pair a text name with a member pointer, so renaming a C++ member does not
 * change the name it is registered under.
 */
#include "player/register_components.h"

#include "player/play_bt.h"
#include "player/sound_play.h"
#include "player/video_play_sys_1.h"
#include "scene/component_registry.h"
#include "scene/engine.h"

namespace vantorel::player {

void register_components(scene::Engine& engine) {
  scene::ComponentRegistry& reg = engine.registry();
  // BgmFile has no entry here: PlayBt::GameSceneLoaded writes it straight into the component, next
  // to BgmNum.
  reg.add<SoundPlay>(SoundPlay::kType)
      .method("BgmPlay", &SoundPlay::BgmPlay)
      .method("BgmStop", &SoundPlay::BgmStop)
      .field("Audio_Arr1", &SoundPlay::Audio_Arr1, false)
      .field("BgmNum", &SoundPlay::BgmNum);
  reg.add<BgCPlay>(BgCPlay::kType);
  // GameSceneLoaded needs no name, since PlayClick subscribes it to the engine's scene_loaded
  // event in code.
  reg.add<PlayBt>(PlayBt::kType).method("PlayClick", &PlayBt::PlayClick);
  reg.add<VideoPlay_Sys_1>(VideoPlay_Sys_1::kType)
      .method("Stop_Movie", &VideoPlay_Sys_1::Stop_Movie)
      .field("mask1", &VideoPlay_Sys_1::mask1, false)
      .field("Blank", &VideoPlay_Sys_1::Blank, false)
      .field("Screen_Width", &VideoPlay_Sys_1::Screen_Width)
      .field("Screen_Height", &VideoPlay_Sys_1::Screen_Height)
      .field("Screen_X", &VideoPlay_Sys_1::Screen_X)
      .field("Screen_Y", &VideoPlay_Sys_1::Screen_Y)
      .field("Pre_Count", &VideoPlay_Sys_1::Pre_Count)
      .field("Clips_Long", &VideoPlay_Sys_1::Clips_Long)
      .field("Clip_count1", &VideoPlay_Sys_1::Clip_count1)
      .field("Play_Count1", &VideoPlay_Sys_1::Play_Count1)
      .field("Target_Ele_Count", &VideoPlay_Sys_1::Target_Ele_Count)
      .field("Tw_Num", &VideoPlay_Sys_1::Tw_Num)
      .field("Th_Num", &VideoPlay_Sys_1::Th_Num);
}

}  // namespace vantorel::player
