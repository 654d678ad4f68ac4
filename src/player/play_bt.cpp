#include "player/play_bt.h"

#include <vector>

#include "catalogue/videoclips.h"
#include "editor/frame_strip.h"
#include "editor/movie.h"
#include "editor/palette.h"
#include "editor/select_bt.h"
#include "player/sound_play.h"
#include "player/video_play_sys_1.h"
#include "preview/preview_main.h"
#include "scene/clip_media.h"
#include "scene/engine.h"

namespace vantorel::player {

using editor::SelectBt;

namespace {
// Kept by the engine: the button goes with the editor scene before the handler runs.
struct HandOver {
  // The clip list is copied when play is pressed: the editor's catalogue component goes with
  // the editor scene before the player scene exists.
  std::vector<scene::ClipMediaPtr> clips;
  int subscription = 0;
  int loaded_calls = 0;
};

HandOver& hand_over(scene::Engine& e) {
  if (auto* h = e.service<HandOver>()) return *h;
  return e.set_service(std::make_shared<HandOver>());
}
}  // namespace

int PlayBt::loaded_calls(scene::Engine& engine) { return hand_over(engine).loaded_calls; }

void PlayBt::PlayClick() {
  if (editor::FrameStrip::of(engine()).button_count == 0) return;
  editor::FrameStrip::of(engine()).free_places = std::uint16_t(editor::Movie::kMaxFrames);
  scene::Engine& e = engine();
  scene::Object* vc = e.find_with_tag("VcManager");
  auto* clips = vc ? vc->get_component<catalogue::Videoclips>() : nullptr;
  editor::Palette::of(e).clips = clips;
  HandOver& h = hand_over(e);
  h.clips = clips ? clips->video_arr2 : std::vector<scene::ClipMediaPtr>{};
  if (editor::Palette::of(e).kept_name)
    if (scene::Object* palette = e.find(*editor::Palette::of(e).kept_name)) {
      palette->set_parent(nullptr, false);
      palette->set_hidden_as_root(true);
      e.keep_across_loads(palette);
    }
  // The handler lives in the engine, not in this component, which goes with the editor scene.
  scene::Engine* engine_ptr = &e;
  if (h.subscription) e.scene_loaded.unsubscribe(h.subscription);
  h.subscription = e.scene_loaded.subscribe([engine_ptr](const std::string&) { GameSceneLoaded(*engine_ptr); });
  preview::PreviewMain::Preview_G1_Destroy();
  e.unload_unused_media();
  e.load_scene("PlayMovie");
}

void PlayBt::GameSceneLoaded(scene::Engine& e) {
  HandOver& h = hand_over(e);
  e.scene_loaded.unsubscribe(h.subscription);
  h.subscription = 0;
  ++h.loaded_calls;
  if (scene::Object* s = e.find_with_tag("SoundPlayM"))
    if (auto* sp = s->get_component<SoundPlay>()) {
      sp->BgmNum = editor::Movie::of(e).music();  // sign kept: -1 stays -1
      sp->BgmFile = SelectBt::BgmFile;
    }
  if (scene::Object* p = e.find_with_tag("PlayRimg"))
    if (auto* vp = p->get_component<VideoPlay_Sys_1>()) {
      vp->video_arr.assign(std::size_t(catalogue::Videoclips::all_video), nullptr);
      std::copy_n(h.clips.begin(), std::min(h.clips.size(), vp->video_arr.size()), vp->video_arr.begin());
    }
  h.clips.clear();
}

}  // namespace vantorel::player
