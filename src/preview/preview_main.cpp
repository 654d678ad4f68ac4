#include "preview/preview_main.h"

#include "catalogue/videoclips.h"
#include "editor/movie.h"
#include "editor/select_bt.h"
#include "scene/component_registry.h"
#include "scene/engine.h"
#include "scene/video_player.h"
#include "scene/widgets.h"

namespace vantorel::preview {

scene::ObjectRef PreviewMain::Preview_G1, PreviewMain::Preview_G2, PreviewMain::Preview_G3;

namespace {
bool is_lines(int clip) {
  auto& kinds = catalogue::Videoclips::video_acttype_arr;
  return clip >= 0 && std::size_t(clip) < kinds.size() && kinds[std::size_t(clip)] == "Lines";
}
}  // namespace

// Forgets the shared references without destroying the objects; on_start has to find them again
// before VideoPreClick can show anything.
void PreviewMain::reset() {
  Preview_G1 = {};
  Preview_G2 = {};
  Preview_G3 = {};
}

void PreviewMain::on_start() {
  auto& e = engine();
  Preview_G1 = e.find_with_tag("VideoPre1");
  Preview_G2 = e.find("VideoPre2");
  Preview_G3 = e.find("VideoPre3");
  // Until a clip plays the area shows a white picture: a view without one is drawn as a plain
  // rectangle, which would hide a chosen background picture behind the see-through material.
  if (scene::Object* g1 = Preview_G1.get())
    if (auto* view = g1->get_component<scene::ImageView>()) {
      auto blank = std::make_shared<scene::RenderTarget>(kTargetWidth, kTargetHeight);
      blank->pixels().fill(scene::Image::argb(255, 255, 255, 255));
      view->texture = blank;
      view->uv_rect = {0, 0, 1, 1};
    }
  // Back from the movie, or started on the working copy: the newest frame plays again, a step
  // later, once this scene's clips are set up.
  if (!editor::Movie::of(e).empty()) invoke([this] { show_newest(false); }, 0);
}

void PreviewMain::Preview_G1_Destroy() { Preview_G1 = {}; }

void PreviewMain::Lines_LR(int clip_num) {
  if (is_lines(clip_num))
    if (scene::Object* g = Preview_G1.get()) g->set_scale({1, 1, 1});
}

void PreviewMain::Change_Screen_Pos(scene::Object* VpObj) {
  const editor::Movie& movie = editor::Movie::of(engine());
  if (!VpObj || movie.empty()) return;
  auto p = VpObj->local_position();
  VpObj->set_local_position({float(movie.back().stage_offset) * kShiftPerStep, p.y, p.z});
}

void PreviewMain::VideoPreClick() { show_newest(true); }

void PreviewMain::show_newest(bool with_sound) {
  auto& e = engine();
  scene::Object* g1 = Preview_G1.get();
  if (!g1) {
    e.log().write("Preview_G1 = null ");
    return;
  }
  auto* player = g1->get_component<scene::VideoPlayer>();
  auto* view = g1->get_component<scene::ImageView>();
  if (!player || !view) {
    e.log().write("PreviewMain: the preview area needs an image view and a video player");
    return;
  }
  scene::Object* vcm = e.find("VideoclipManager");
  auto* clips = vcm ? vcm->get_component<catalogue::Videoclips>() : nullptr;

  // A fresh target each time: the newest call wins and an empty timeline shows a blank area.
  auto target = std::make_shared<scene::RenderTarget>(kTargetWidth, kTargetHeight);
  target->pixels();
  view->texture = target;
  view->uv_rect = {0, 0, 1, 1};
  player->stop();
  player->target_texture = target;

  const editor::Movie& movie = editor::Movie::of(e);
  if (movie.empty()) {
    player->set_clip(nullptr);
    return;
  }
  int n = movie.back().clip;
  std::int8_t side = movie.back().side;
  g1->set_scale({float(side), 1, 1});
  Lines_LR(n);

  if (!clips || std::size_t(n) >= clips->video_arr2.size() || !clips->video_arr2[std::size_t(n)]) {
    e.log().write("PreviewMain: no clip media for clip " + std::to_string(n));
    return;
  }
  player->is_looping = true;
  player->play_on_awake = false;
  player->sound_mirrored = side < 0;
  player->muted = !with_sound;
  player->set_clip(clips->video_arr2[std::size_t(n)]);

  scene::ComponentRef<PreviewMain> self(this);
  scene::ComponentRef<scene::VideoPlayer> vp_ref(player);
  if (sub_player_.get() != player) {
    // A player seen for the first time: its loop point stops it, so the clip plays once.
    end_sub_ = player->loop_point_reached.subscribe([vp_ref](scene::VideoPlayer&) {
      if (auto* vp = vp_ref.get()) vp->stop();
    });
    prepare_sub_ = 0;
    sub_player_ = player;
  }
  if (prepare_sub_) player->prepare_completed.unsubscribe(prepare_sub_);
  prepare_sub_ = player->prepare_completed.subscribe([self](scene::VideoPlayer& vp) {
    PreviewMain* me = self.get();
    if (!me) return;
    me->Change_Screen_Pos(Preview_G1.get());
    vp.prepare_completed.unsubscribe(me->prepare_sub_);
    me->prepare_sub_ = 0;
    vp.play();
  });
  player->prepare();
}

}  // namespace vantorel::preview
