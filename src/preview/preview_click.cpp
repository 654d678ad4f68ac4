/*
 * Opens a looping view of one timeline frame over the canvas, closes it again, and steps or
 * deletes frames while it is open. Preview_Click builds the view object with its image, player and
 * button, and the player's events then start playback or drop the player. Preview_Close undoes
 * that in order and makes the shown frame the current one. The free functions at the end search
 * the frame strip's buttons for the open preview, and move on by closing it before opening
 * another.
 */
#include "preview/preview_click.h"

#include <algorithm>

#include "ads/banner_ads.h"
#include "catalogue/videoclips.h"
#include "editor/del_bt.h"
#include "editor/frame_strip.h"
#include "editor/movie.h"
#include "editor/piece_sc.h"
#include "editor/select_bt.h"
#include "editor/timeline_strip.h"
#include "scene/component_registry.h"
#include "scene/engine.h"
#include "scene/video_player.h"
#include "scene/widgets.h"

namespace vantorel::preview {

namespace {
constexpr const char* kPlayError = "再生エラー発生";

// Points at the kind stored for the clip, or is null when the number is negative or past the
// table.
const std::optional<std::string>* kind_of(int clip) {
  auto& kinds = catalogue::Videoclips::video_acttype_arr;
  return clip >= 0 && std::size_t(clip) < kinds.size() ? &kinds[std::size_t(clip)] : nullptr;
}
bool kind_is(int clip, const char* kind) {
  // A clip whose kind is an empty optional compares unequal to every name, so it matches no kind.
  auto* k = kind_of(clip);
  return k && *k == kind;
}
ads::BannerAds* banner(scene::Engine& e) {
  scene::Object* o = e.find("BannerAdsMng");
  return o ? o->get_component<ads::BannerAds>() : nullptr;
}
}  // namespace

void PreviewClick::Preview_Click() {
  auto& e = engine();
  auto* piece = object().get_component<editor::PieceSc>();
  if (!piece) {
    e.log().write("PreviewClick: \"" + object().name() + "\" has no PieceSc");
    return;
  }
  if (e.find("Preview")) return;  // one preview at a time
  scene::Object* canvas = e.find("Canvas");
  if (!canvas) {
    e.log().write("PreviewClick: no scene object \"Canvas\"");
    return;
  }
  // Kept from here until the next opening: closing uses it as the new current frame, and open_cut
  // reports it to the stepping and deleting functions.
  Video_Cut_Num = piece->video_Cut_Num;
  int clip = piece->video_Clip_Num;
  std::int8_t side = piece->video_Clip_LR_Num;

  scene::Object* g = e.create_object("Preview", canvas);
  g->set_parent(canvas, false);
  Preview_G = g;
  auto* view = g->add_component<scene::ImageView>();
  auto* player = g->add_component<scene::VideoPlayer>();
  auto* button = g->add_component<scene::Button>();
  // The picture is the button: no hover or press tint over the clip.
  button->highlighted_color = button->pressed_color = button->selected_color = scene::Color::white();

  target_ = std::make_shared<scene::RenderTarget>(kTargetWidth, kTargetHeight);
  target_->pixels();
  view->texture = target_;
  view->uv_rect = {0, 0, 1, 1};
  view->color = scene::Color::white();

  player->play_on_awake = false;
  player->is_looping = true;
  player->target_texture = target_;
  player->sound_mirrored = side < 0;
  videoPlayer = player;
  scene::Object* vcm = e.find_with_tag("VcManager");
  auto* clips = vcm ? vcm->get_component<catalogue::Videoclips>() : nullptr;
  // The handlers hold this reference, not a bare pointer, and do nothing when it no longer yields
  // the component.
  scene::ComponentRef<PreviewClick> self(this);
  // Both handlers are attached before the clip is set and prepared, so an early event still finds
  // them.
  error_sub_ = player->error_received.subscribe([self](scene::VideoPlayer& vp, const std::string& m) {
    if (auto* me = self.get()) me->ErrorReceived(vp, m);
  });
  prepare_sub_ = player->prepare_completed.subscribe([self](scene::VideoPlayer& vp) {
    if (auto* me = self.get()) me->PrepareCompleted(vp);
  });
  // A negative clip number turns into a huge index in the cast, fails the size test and takes the
  // error branch.
  if (clips && std::size_t(clip) < clips->video_arr2.size() && clips->video_arr2[std::size_t(clip)]) {
    player->set_clip(clips->video_arr2[std::size_t(clip)]);
    player->prepare();
  } else {
    // The error path drops the player, but the rest of the method still runs, so the view opens
    // without a clip and can be closed as usual.
    ErrorReceived(*player, "no clip media for clip " + std::to_string(clip));
  }

  // The view is 1280 by 720 while the target is 320 by 180, so the picture is enlarged four times
  // each way.
  g->set_size({1280, 720});
  auto p = g->local_position();
  g->set_local_position({0, 0, p.z});
  // A side of -1 flips the whole view left to right. Lines_LR must come after this, since it sets
  // the scale back to 1 for "Lines" clips, and Inpt_Txt_Show after both, since it reads the final
  // scale.
  g->set_scale({float(side), 1, 1});
  Lines_LR(clip);
  close_sub_ = button->pressed.subscribe([self] {
    if (auto* me = self.get()) me->Preview_Close();
  });
  Inpt_Txt_Show(std::uint16_t(clip), Video_Cut_Num);
  open_ = true;
}

void PreviewClick::Lines_LR(int clip_num) {
  if (kind_is(clip_num, "Lines"))
    if (scene::Object* g = Preview_G.get()) g->set_scale({1, 1, 1});
}

void PreviewClick::Inpt_Txt_Show(std::uint16_t VideoClip_Num, std::uint16_t cut) {
  scene::Object* g = Preview_G.get();
  if (!g) return;
  scene::Object* label_obj = nullptr;
  try {
    label_obj = engine().instantiate("Prefabs/InputText", g);
  } catch (const std::exception& ex) {
    // A prefab that fails to load costs only the label; the preview still opens.
    engine().log().write(std::string("PreviewClick: ") + ex.what());
    return;
  }
  if (!label_obj) return;
  label_obj->set_parent(g, false);
  // The text reads the right way round also over a mirrored clip.
  if (g->scale().x < 0) {
    // The two flips cancel out: a view scale of -1 times a label scale of -1 gives 1.
    auto s = label_obj->scale();
    label_obj->set_scale({-s.x, s.y, s.z});
  }
  const editor::Movie& movie = editor::Movie::of(engine());
  if (kind_is(VideoClip_Num, "Input_Text") && cut < movie.size())
    if (auto* t = label_obj->get_component<scene::TextLabel>()) t->text = movie[cut].text.value_or("");
}

// Detaches itself first, so one preparation starts playback and shows the banner once.
void PreviewClick::PrepareCompleted(scene::VideoPlayer& vp) {
  vp.prepare_completed.unsubscribe(prepare_sub_);
  prepare_sub_ = 0;
  vp.play();
  if (auto* b = banner(engine())) b->ShowAd();
}

void PreviewClick::ErrorReceived(scene::VideoPlayer&, const std::string&) {
  engine().log().write(kPlayError);
  drop_player();
}

void PreviewClick::drop_player() {
  // The engine cannot remove a component, so the player is emptied and forgotten instead.
  if (auto* vp = videoPlayer.get()) {
    // Handlers go before the player is stopped and emptied, so nothing those calls raise can come
    // back into this component.
    vp->error_received.unsubscribe(error_sub_);
    vp->prepare_completed.unsubscribe(prepare_sub_);
    vp->stop();
    vp->set_clip(nullptr);
    vp->target_texture.reset();
  }
  error_sub_ = prepare_sub_ = 0;
  videoPlayer = nullptr;
}

void PreviewClick::Preview_Close() {
  // A second close, or one before the view has fully opened, does nothing.
  if (!open_) return;
  open_ = false;
  // The player lets go of the render target before the target is released.
  drop_player();
  if (target_) target_->release();
  target_.reset();
  editor::FrameStrip::of(engine()).current = Video_Cut_Num;
  editor::mark_current_frame(engine());
  if (auto* b = banner(engine())) b->HideBannerAd();
  if (scene::Object* g = Preview_G.get()) engine().destroy(g);
  Preview_G = {};
}

namespace {
PreviewClick* preview_of_frame(scene::Engine& engine, std::size_t i) {
  const auto& buttons = editor::FrameStrip::of(engine).buttons;
  scene::Object* b = i < buttons.size() ? buttons[i].get() : nullptr;
  return b ? b->get_component<PreviewClick>() : nullptr;
}
}  // namespace

PreviewClick* open_preview(scene::Engine& engine) {
  for (std::size_t i = 0; i < editor::FrameStrip::of(engine).buttons.size(); ++i)
    if (PreviewClick* p = preview_of_frame(engine, i); p && p->is_open()) return p;
  return nullptr;
}

bool step_preview(scene::Engine& engine, int delta) {
  PreviewClick* shown = open_preview(engine);
  if (!shown) return false;
  const long count = long(editor::FrameStrip::of(engine).buttons.size());
  // Signed arithmetic lets a step go below zero before clamping: frame 0 with delta -1 gives -1,
  // then 0. The count is at least 1 here, because the open preview was found on one of the
  // buttons.
  const long next = std::clamp(long(shown->open_cut()) + delta, 0L, count - 1);
  // At either end the view stays open untouched instead of being rebuilt.
  if (next == long(shown->open_cut())) return true;
  shown->Preview_Close();
  if (PreviewClick* p = preview_of_frame(engine, std::size_t(next))) p->Preview_Click();
  return true;
}

bool delete_previewed_frame(scene::Engine& engine) {
  PreviewClick* shown = open_preview(engine);
  if (!shown) return false;
  // Read before closing and deleting, as the shown component is not used once its frame has been
  // removed.
  const std::size_t at = shown->open_cut();
  // Closing makes the shown frame the current one, which is the one "Delete one" removes.
  shown->Preview_Close();
  scene::Object* del = engine.find("DeleteOneButton");
  auto* button = del ? del->get_component<editor::DelOneBt>() : nullptr;
  if (!button) {
    engine.log().write("PreviewClick: no \"DeleteOneButton\" to delete with");
    return true;
  }
  button->DeleteOneClick2();
  const std::size_t count = editor::FrameStrip::of(engine).buttons.size();
  if (count == 0) return true;
  // With five frames, deleting index 1 opens index 1 again, now the following frame; deleting
  // index 4 leaves four, so min(4, 3) opens index 3.
  if (PreviewClick* p = preview_of_frame(engine, std::min(at, count - 1))) p->Preview_Click();
  return true;
}

}  // namespace vantorel::preview
