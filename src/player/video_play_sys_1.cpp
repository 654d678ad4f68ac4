#include "player/video_play_sys_1.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include "ads/ad_broker.h"
#include "catalogue/videoclips.h"
#include "editor/frame_strip.h"
#include "editor/movie.h"
#include "editor/select_bt.h"
#include "player/play_bt.h"
#include "player/sound_play.h"
#include "scene/component_registry.h"
#include "scene/engine.h"
#include "scene/invoke.h"
#include "scene/ui_system.h"
#include "scene/video_player.h"
#include "scene/widgets.h"
#include "settings/bg_color.h"
#include "settings/bg_img_sc.h"

namespace vantorel::player {

using editor::SelectBt;
using catalogue::Videoclips;

namespace {
// How long a frame may wait for its clip before it is skipped.
constexpr double kPrepareTimeout = 3.0;
// Off screen, where the overlays wait.
constexpr float kAway = 5000;

// Per engine: each app of a process writes its own movie log.
struct PlaybackLog {
  std::string path;
  std::ofstream out;
  std::string error;  // why the last line could not be written; nothing is written after it
};
}  // namespace

bool draw_movie_picture(scene::Engine& engine, scene::Renderer& r) {
  // The player scene's own canvas: the root that holds the stage mask.
  scene::Object *canvas = nullptr, *stage = nullptr;
  for (scene::Object* root : engine.roots())
    if (root->name() == "Canvas" && root->find("Mask")) {
      canvas = root;
      stage = root->find("Mask");
    }
  if (!canvas || engine.scene_name() != "PlayMovie") return false;
  scene::Object* picture = canvas->find("Bg_Img");
  // The canvas's own colour is the background; its other children are the controls.
  engine.ui().draw_only(r, {{canvas, false}, {picture, true}, {stage, true}});
  return true;
}

void VideoPlay_Sys_1::set_playback_log(scene::Engine& engine, const std::string& path) {
  engine.remove_service<PlaybackLog>();
  if (path.empty()) return;
  PlaybackLog& log = engine.set_service(std::make_shared<PlaybackLog>());
  log.path = path;
  // A pipe nobody reads would hold the open (and the whole app) for ever: tried without waiting.
  const int probe = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (probe < 0) {
    log.error = "the playback log " + path + " cannot be opened (" + std::strerror(errno) + ")";
    return;
  }
  ::close(probe);
  log.out.open(path, std::ios::app);
  if (!log.out) log.error = "the playback log " + path + " cannot be opened (" + std::strerror(errno) + ")";
}

std::string VideoPlay_Sys_1::playback_log_error(scene::Engine& engine) {
  const auto* log = engine.service<PlaybackLog>();
  return log ? log->error : std::string();
}

VideoPlay_Sys_1::VideoPlay_Sys_1() : Tw_Num(SelectBt::TexWidth_Num), Th_Num(SelectBt::TexHeight_Num) {}

void VideoPlay_Sys_1::on_created() {
  // The step that loads this scene ends with the movie's first picture, before any start runs:
  // the background is painted now so that picture has it.
  if (scene::Object* b = engine().find_with_tag("BgCPlayM"))
    if (auto* bc = b->get_component<BgCPlay>()) bc->BgColor_Select(settings::BgColor::Bgcolor_Num, nullptr);
  if (SelectBt::Bg_img_Num != 0)
    if (scene::Object* m = engine().find("Bg_Img_Mnr"))
      if (auto* bi = m->get_component<settings::Bg_Img_Sc>()) bi->Bg_Img_Change(bi->Bg_Img_Obj.get());
}

void VideoPlay_Sys_1::on_start() {
  key_sub_ = engine().ui().key_pressed.subscribe([this](const std::string& key) {
    if (key == "Escape") Stop_Movie();
  });
  step_sub_ = engine().step_finished.subscribe([this] { write_log_line(); });
  vpload_1();
}

void VideoPlay_Sys_1::on_destroyed() {
  engine().ui().key_pressed.unsubscribe(key_sub_);
  engine().step_finished.unsubscribe(step_sub_);
}

void VideoPlay_Sys_1::vpload_1() {
  Pre_Count = 0;
  Videoclips::Pos_Cha = "MM";
  int movnum = editor::FrameStrip::of(engine()).button_count;
  if (movnum <= 0 || editor::Movie::of(engine()).empty()) {
    // Nothing to play (the play button never sends an empty timeline): straight back.
    engine().log().write("player: the timeline is empty");
    end_movie();
    return;
  }
  if (video_arr.empty()) {
    // Started without the editor's hand-over (tools, tests): take the catalogue's clips.
    video_arr.assign(Videoclips::V_AllNum, nullptr);
    if (auto lib = engine().clip_library())
      for (int n = 0; n < Videoclips::V_AllNum; ++n)
        if (Videoclips::video_filename_arr[n]) video_arr[n] = lib->find(*Videoclips::video_filename_arr[n]);
  }
  Clips_Long = std::uint16_t(movnum <= 3 ? movnum : 4);
  Textures.assign(Clips_Long, nullptr);
  Vp_Component.assign(Clips_Long, {});
  slots_.assign(Clips_Long, {});

  scene::Object* vp = engine().create_object("VpsObj");
  VpObj = vp;
  RawImage01 = vp->add_component<scene::ImageView>();
  RawImage01->raycast_target = false;
  vp->set_size({float(Screen_Width), float(Screen_Height)});
  if (mask1) vp->set_parent(mask1.get(), false);
  vp->set_local_position({float(Screen_X), float(Screen_Y), vp->local_position().z});

  if (scene::Object* s = engine().find_with_tag("SoundPlayM"))
    if (auto* sp = s->get_component<SoundPlay>()) {
      SoundPlay_Obj = sp;
      sp->BgmPlay();
    }
  if (scene::Object* b = engine().find_with_tag("BgCPlayM"))
    if (auto* bc = b->get_component<BgCPlay>()) bc->BgColor_Select(settings::BgColor::Bgcolor_Num, vp);
  // Colour before picture, so the picture's see-through material is not cleared.
  if (scene::Object* m = engine().find("Bg_Img_Mnr"))
    if (auto* bi = m->get_component<settings::Bg_Img_Sc>()) {
      bi->Rawimage_Obj = vp;
      bi->Bg_Img_Click(SelectBt::Bg_img_Num);
    }

  for (int i = 0; i < Clips_Long; ++i) {
    Textures[i] = std::make_shared<scene::RenderTarget>(Tw_Num, Th_Num);
    auto* player = vp->add_component<scene::VideoPlayer>();
    player->play_on_awake = false;
    player->wait_for_first_frame = true;
    player->is_looping = true;
    player->target_texture = Textures[i];
    Vp_Component[i] = player;
    RawImage01->texture = Textures[i];
    // No pixels until the clip shows one: a target without them draws nothing, as a see-through one.
    Textures[i]->release();
    slots_[i].error_sub = player->error_received.subscribe(
        [this, i](scene::VideoPlayer&, const std::string& m) { slot_failed(i, m); });
    load_slot(i, Clip_count1);
    slots_[i].prepare_sub = player->prepare_completed.subscribe([this, i](scene::VideoPlayer&) { PrepareCompleted(i); });
    ++Clip_count1;
  }
}

void VideoPlay_Sys_1::load_slot(int slot, int frame) {
  auto* player = Vp_Component[slot].get();
  if (!player) return;
  SlotState& st = slots_[slot];
  st.frame = frame;
  st.failed = false;
  st.prepared = false;
  st.due_time = -1;
  int clip = frame < int(editor::Movie::of(engine()).size()) ? editor::Movie::of(engine())[frame].clip : -1;
  scene::ClipMediaPtr media = clip >= 0 && clip < int(video_arr.size()) ? video_arr[clip] : nullptr;
  player->set_clip(media);
  // Without media the player reports an error like any clip that cannot play, so the frame is
  // skipped in turn and still counts for the start of the movie.
  if (!media) engine().log().write("player: frame " + std::to_string(frame) + " clip " + std::to_string(clip) + " has no clip media");
  // Every later preparation of this player marks the slot ready too.
  player->prepare_completed.unsubscribe(st.ready_sub);
  st.ready_sub = player->prepare_completed.subscribe([this, slot, frame](scene::VideoPlayer&) {
    if (slot < int(slots_.size()) && slots_[slot].frame == frame) slots_[slot].prepared = true;
  });
  player->prepare();
}

void VideoPlay_Sys_1::PrepareCompleted(int slot) {
  if (auto* p = Vp_Component[slot].get()) p->prepare_completed.unsubscribe(slots_[slot].prepare_sub);
  slots_[slot].prepared = true;
  ++Pre_Count;
  if (Pre_Count == Clips_Long && !started_) {
    started_ = true;
    PlayClip(Target_Ele_Count);
  }
}

void VideoPlay_Sys_1::slot_failed(int slot, const std::string& why) {
  SlotState& st = slots_[slot];
  if (st.failed) return;
  st.failed = true;
  engine().log().write("player: frame " + std::to_string(st.frame) + " clip " +
                       std::to_string(st.frame >= 0 && st.frame < int(editor::Movie::of(engine()).size()) ? editor::Movie::of(engine())[st.frame].clip : -1) +
                       " cannot play (" + why + "); skipped");
  if (!started_) {
    // A slot that cannot prepare still counts, so the movie starts with the others.
    if (auto* p = Vp_Component[slot].get()) p->prepare_completed.unsubscribe(st.prepare_sub);
    ++Pre_Count;
    if (Pre_Count == Clips_Long) {
      started_ = true;
      PlayClip(Target_Ele_Count);
    }
    return;
  }
  if (slot == playing_slot_) skip_current(why);
}

void VideoPlay_Sys_1::PlayClip(int num) {
  if (finished_) return;
  playing_slot_ = num;
  Cange_Screen_Pos();
  auto* player = Vp_Component[num].get();
  RawImage01->texture = Textures[num];
  SlotState& st = slots_[num];
  // A frame of the right figure is shown mirrored, and heard so.
  if (player && std::size_t(Play_Count1) < editor::Movie::of(engine()).size()) player->sound_mirrored = editor::Movie::of(engine())[Play_Count1].side < 0;
  if (player && !st.failed) player->play();
  if (!st.prepared) st.due_time = engine().time();
  scene::Object* vp = VpObj.get();
  scene::Vec3 own = object().scale();
  int f = Play_Count1;
  vp->set_scale({float(editor::Movie::of(engine())[f].side), own.y, own.z});
  vp->set_sibling_index(7);
  Fukidasi_visi();
  Input_Text_Show();
  ++Play_Count1;
  if (player) st.end_sub = player->loop_point_reached.subscribe([this](scene::VideoPlayer& v) { EndReached2(v); });
  if (st.failed) skip_current("its clip failed earlier");
}

void VideoPlay_Sys_1::skip_current(const std::string&) {
  // End the frame in the next media phase, as if its clip had played through.
  int slot = playing_slot_;
  auto* player = Vp_Component[slot].get();
  if (!player) return;
  engine().post_media_event(weak_from_this(), [this, slot] {
    if (!finished_ && playing_slot_ == slot)
      if (auto* p = Vp_Component[slot].get()) EndReached2(*p);
  });
}

void VideoPlay_Sys_1::on_update() {
  fade_music_near_end();
  // A frame whose clip is still not ready 3 seconds after it was due is skipped.
  if (!started_ || finished_ || playing_slot_ < 0) return;
  SlotState& st = slots_[playing_slot_];
  if (!st.prepared && !st.failed && st.due_time >= 0 && engine().time() - st.due_time >= kPrepareTimeout)
    slot_failed(playing_slot_, "not ready after 3 seconds");
}

double VideoPlay_Sys_1::next_change() const {
  if (!started_ || finished_ || playing_slot_ < 0) return scene::kNoChange;
  if (engine().service<PlaybackLog>()) return 0;
  const double now = engine().time();
  double next = scene::kNoChange;
  const SlotState& st = slots_[std::size_t(playing_slot_)];
  if (!st.prepared && !st.failed && st.due_time >= 0) next = st.due_time + kPrepareTimeout;
  if (!music_fading_) {
    // Frames not ready yet only add time: the fade cannot come before the ready ones have
    // played. The time left falls by a step each step; aimed a hair early, as a step too early
    // only looks again.
    bool whole = false;
    const double left = seconds_at_least_to_end(whole);
    next = std::min(next, now + (left - kMusicFade) - scene::kStepSeconds * 0.01);
  }
  return next;
}

double VideoPlay_Sys_1::seconds_to_end() const {
  bool whole = false;
  const double left = seconds_at_least_to_end(whole);
  return whole ? left : -1;
}

double VideoPlay_Sys_1::seconds_at_least_to_end(bool& whole) const {
  whole = false;
  if (!started_ || finished_ || playing_slot_ < 0) return 0;
  const int current = int(Play_Count1) - 1, movnum = editor::FrameStrip::of(engine()).button_count;
  double left = 0;
  int known = 0;
  bool ready = true;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const SlotState& st = slots_[i];
    if (st.frame < current || st.frame >= movnum) continue;
    ++known;
    if (st.failed) continue;  // skipped at once
    const auto* p = Vp_Component[i].get();
    const double s = p ? p->seconds_left() : -1;
    if (s < 0) {
      ready = false;
      continue;
    }
    left += s;
  }
  whole = ready && known == movnum - current;
  return left;
}

void VideoPlay_Sys_1::fade_music_near_end() {
  if (music_fading_) return;
  const double left = seconds_to_end();
  if (left < 0 || left > kMusicFade) return;
  music_fading_ = true;
  // The clip clocks move on after this step's updates, and the sound of the step in which the
  // last frame ends is no longer mixed: one step less keeps the fade inside the movie.
  if (auto* sp = SoundPlay_Obj.get()) sp->BgmFade(std::max(0.0, left - scene::kStepSeconds));
}

void VideoPlay_Sys_1::EndReached2(scene::VideoPlayer&) {
  if (finished_) return;
  int s = Target_Ele_Count;
  auto* player = Vp_Component[s].get();
  if (player) {
    player->loop_point_reached.unsubscribe(slots_[s].end_sub);
    player->stop();
  }
  Textures[s]->release();
  RawImage01->texture.reset();
  Fukidasi_hide();
  Input_Text_hide();
  int movnum = editor::FrameStrip::of(engine()).button_count;
  if (Clip_count1 < movnum) load_slot(s, Clip_count1);
  if (Play_Count1 < movnum) {
    s = s + 1 == 4 ? 0 : s + 1;
    Target_Ele_Count = std::uint8_t(s);
    ++Clip_count1;
    PlayClip(s);
    return;
  }
  end_movie();
}

void VideoPlay_Sys_1::Stop_Movie() {
  if (finished_) return;
  engine().log().write("player: stopped early at frame " + std::to_string(int(Play_Count1) - 1));
  end_movie();
}

void VideoPlay_Sys_1::end_movie() {
  if (finished_) return;
  finished_ = true;
  if (auto* sp = SoundPlay_Obj.get()) {
    // Stopped early (or the end came sooner than foreseen): the music still ends in a fade,
    // which goes on into the editor.
    if (!music_fading_) sp->BgmFade(kMusicFade);
    music_fading_ = true;
    sp->BgmStop();
  }
  editor::FrameStrip::of(engine()).button_count = 0;
  for (std::size_t i = 0; i < Vp_Component.size(); ++i) {
    if (Textures[i]) Textures[i]->release();
    Textures[i].reset();
    if (auto* p = Vp_Component[i].get()) {
      p->target_texture.reset();
      p->set_clip(nullptr);
    }
  }
  Vp_Component.clear();
  Textures.clear();
  if (auto* r = RawImage01.get()) r->texture.reset();
  RawImage01 = {};
  VpObj = {};
  video_arr.clear();
  if (mask1) engine().destroy(mask1.get());
  Blank.reset();
  SoundPlay_Obj = {};
  Videoclips::Pos_Cha = "MM";
  if (!engine().platform().is_development_environment()) {
    int draw = int(engine().platform().random_range(1.0, 5.0));
    if (draw == 1)
      if (auto* b = scene::component_on<ads::AdBroker>(engine(), "AdBrokerSystem", kType)) b->ShowInterstitialAd();
  }
  engine().unload_unused_media();
  engine().load_scene("SelectMovie");
}

void VideoPlay_Sys_1::Cange_Screen_Pos() {
  scene::Object* vp = VpObj.get();
  if (!vp) return;
  auto p = vp->local_position();
  vp->set_local_position({float(editor::Movie::of(engine())[Play_Count1].stage_offset) * 260.0f, p.y, p.z});
}

void VideoPlay_Sys_1::Fukidasi_visi() {
  int f = Play_Count1;
  int n = editor::Movie::of(engine())[f].clip;
  scene::Object* bubble = engine().find("Fukidasi");
  if (!bubble || Videoclips::video_acttype_arr[n] != "Lines") return;
  scene::Vec3 own = object().scale();
  bubble->set_scale({float(editor::Movie::of(engine())[f].side), own.y, own.z});
  // The writing in the clip is never mirrored.
  if (scene::Object* vp = VpObj.get()) vp->set_scale({1, own.y, own.z});
  bubble->set_local_position({0, 0, bubble->local_position().z});
}

void VideoPlay_Sys_1::Input_Text_Show() {
  int f = Play_Count1;
  int n = editor::Movie::of(engine())[f].clip;
  if (Videoclips::video_acttype_arr[n] != "Input_Text") return;
  scene::Object* label = engine().find("InputText");
  if (!label) return;
  if (auto* t = label->get_component<scene::TextLabel>())
    t->text = f < int(editor::Movie::of(engine()).size()) ? editor::Movie::of(engine())[f].text.value_or("") : "";
  label->set_local_position({0, 0, label->local_position().z});
}

void VideoPlay_Sys_1::Fukidasi_hide() {
  if (scene::Object* bubble = engine().find("Fukidasi")) bubble->set_local_position({kAway, kAway, bubble->local_position().z});
}

void VideoPlay_Sys_1::Input_Text_hide() {
  scene::Object* label = engine().find("InputText");
  if (!label) return;
  if (auto* t = label->get_component<scene::TextLabel>()) t->text.clear();
  label->set_local_position({kAway, kAway, label->local_position().z});
}

void VideoPlay_Sys_1::write_log_line() {
  auto* playback = engine().service<PlaybackLog>();
  if (!playback || finished_ || !started_ || !playback->error.empty()) return;
  std::ofstream* log = &playback->out;
  *log << engine().frame() << ' ';
  auto* view = RawImage01.get();
  int slot = playing_slot_;
  auto* player = slot >= 0 && slot < int(Vp_Component.size()) ? Vp_Component[slot].get() : nullptr;
  if (!view || !view->texture || !player || player->picture() < 0) {
    *log << "blank - - -\n";
  } else {
    int f = slots_[slot].frame;
    *log << f << ' ' << slot << ' ' << editor::Movie::of(engine())[f].clip << ' ' << player->picture() << '\n';
  }
  // Each line reaches the file in its step, so a full disk shows in that step.
  log->flush();
  if (!*log) playback->error = "the playback log " + playback->path + " cannot be written (" + std::strerror(errno) + ")";
}

}  // namespace vantorel::player
