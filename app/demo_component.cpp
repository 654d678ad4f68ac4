/*
 * Keeps a press count, a picked number and typed text in one status line, and loops a clip in the
 * scene's ClipView object. The handlers change fields and then call refresh, which rebuilds the
 * whole line from them. Registration binds the handlers and four of the fields to names.
 */
#include "demo_component.h"

#include "scene/engine.h"
#include "scene/video_player.h"
#include "scene/widgets.h"

namespace vantorel::app {

namespace {
// A few clips of different families, shown one after another by "Next clip".
const char* const kDemoClips[] = {"s0005", "s0001", "s0010", "s0023", "s0100", "s0200"};
}

void DemoSc::on_start() {
  refresh();
  play_clip();
}

void DemoSc::Click() {
  ++count;
  refresh();
}

void DemoSc::Pick(int n) {
  picked = n;
  refresh();
}

void DemoSc::Say(const std::string& text) {
  said = text;
  refresh();
}

void DemoSc::NextClip() {
  // Wraps after the last entry: with six clips, index 5 goes back to 0.
  clip_index = (clip_index + 1) % int(std::size(kDemoClips));
  clip_name = kDemoClips[clip_index];
  play_clip();
  refresh();
}

void DemoSc::refresh() {
  // Without StatusText or its label nothing is drawn, but the fields keep their new values.
  if (scene::Object* o = engine().find("StatusText"))
    if (auto* t = o->get_component<scene::TextLabel>())
      t->text = "Presses: " + std::to_string(count) + "   Picked: " + (picked < 0 ? std::string("-") : std::to_string(picked)) +
                "   Clip: " + clip_name + (said.empty() ? "" : "   Said: " + said);
}

void DemoSc::play_clip() {
  scene::Object* view = engine().find("ClipView");
  if (!view || !engine().clip_library()) return;
  auto clip = engine().clip_library()->find(clip_name);
  // An unknown clip name returns before the player is touched, so an earlier clip is left as it
  // was.
  if (!clip) return;
  if (!target_) target_ = std::make_shared<scene::RenderTarget>(640, 360);
  auto* player = view->get_component<scene::VideoPlayer>();
  // A player added here is found again on later calls, so the error handler is subscribed once,
  // not once per clip.
  if (!player) {
    player = view->add_component<scene::VideoPlayer>();
    player->is_looping = true;
    player->play_on_awake = false;
    player->error_received.subscribe([this](scene::VideoPlayer&, const std::string& m) { engine().log().write("demo: " + m); });
  }
  player->target_texture = target_;
  player->set_clip(clip);
  player->play();
  if (auto* img = view->get_component<scene::ImageView>()) img->texture = target_;
}

void register_demo_components(scene::ComponentRegistry& reg) {
  reg.add<DemoSc>("DemoSc")
      .method("Click", &DemoSc::Click)
      .method_int("Pick", &DemoSc::Pick)
      .method_string("Say", &DemoSc::Say)
      .method("NextClip", &DemoSc::NextClip)
      .field("count", &DemoSc::count)
      .field("picked", &DemoSc::picked)
      .field("said", &DemoSc::said)
      .field("clip_name", &DemoSc::clip_name);
}

}  // namespace vantorel::app
