#include "editor/select_bt.h"

#include "catalogue/videoclips.h"
#include "editor/act_bt.h"
#include "editor/editor_links.h"
#include "editor/palette.h"
#include "editor/timeline_rebuild.h"
#include "editor/timeline_strip.h"
#include "scene/engine.h"
#include "ui/lang_change.h"

namespace vantorel::editor {

// Defined empty here; reset() gives every field its start value, once for the process start and
// again for each fresh start in tests.
scene::Vec2 SelectBt::Instant_Pos;
std::uint16_t SelectBt::TexWidth_Num;
std::uint16_t SelectBt::TexHeight_Num;
std::uint8_t SelectBt::Bg_img_Num;
std::optional<std::string> SelectBt::BgmFile;

void SelectBt::reset() {
  Instant_Pos = {0, 0};
  TexWidth_Num = 320;
  TexHeight_Num = 180;
  Bg_img_Num = 0;
  BgmFile.reset();
}

namespace {
// Statics in one source file are initialised from top to bottom, so this has to stay below the
// definitions that reset() assigns to.
[[maybe_unused]] const bool kStartValues = (SelectBt::reset(), true);
}

void SelectBt::on_start() {
  scene::Engine& e = engine();
  rebuild_frame_buttons(e, e.find("MovPre"));

  P_Click_Manager = e.create_object("PClick_Manager");
  if (auto& attach = links(e).attach_preview_manager)
    attach(e, *P_Click_Manager.get());
  else
    e.log().write("SelectBt: no frame preview; \"PClick_Manager\" has no PreviewClick");
}

namespace {

ActBt* palette_manager(scene::Engine& e) {
  scene::Object* o = e.find("ActBtsManager");
  ActBt* a = o ? o->get_component<ActBt>() : nullptr;
  if (!a) e.log().write("SelectBt: no ActBt on \"ActBtsManager\"");
  return a;
}

// The four tabs, in tab order: distance class and container.
const std::pair<const char*, const char*> kTabs[] = {
    {"Short", "ActBts1Cont"}, {"Long", "ActBts1Cont2"}, {"Other", "ActBts1Cont3"}, {"Text", "ActBts1Cont4"}};

}  // namespace

void SelectBt::build_palette() {
  scene::Engine& e = engine();
  Palette& palette = Palette::of(e);
  for (auto& [range, cont] : kTabs)
    if (ActBt* a = palette_manager(e)) a->ABts_Set(range, cont);
  palette.built = true;
  if (scene::Object* root = e.find("ActBts1")) {
    palette.kept_name = "ActBts1_A";
    root->set_name(*palette.kept_name);
  } else {
    e.log().write("SelectBt: no \"ActBts1\" to keep as the palette");
  }
  if (ActBt* a = palette_manager(e)) a->ABts_Active();
}

void SelectBt::on_update() {
  scene::Engine& e = engine();
  const Palette& palette = Palette::of(e);
  if (!palette.built) build_palette();
  if (ActBts1_Flg) return;

  scene::Object* kept = palette.kept_name ? e.find(*palette.kept_name) : nullptr;
  scene::Object* fresh = e.find("ActBts1");
  if (!kept && fresh) {
    // The kept palette did not come across (the scene was entered without the play hand-over):
    // build it again into this scene's palette rather than leave the editor without one.
    e.log().write("SelectBt: the kept palette is gone; building it again");
    build_palette();
    kept = palette.kept_name ? e.find(*palette.kept_name) : nullptr;
    fresh = nullptr;
  }
  if (fresh) e.destroy(fresh);

  scene::Object* canvas = e.find("Canvas");
  if (kept && canvas) {
    kept->set_parent(canvas, false);
    kept->set_scale({1, 1, 1});
    kept->set_size({480, 415});
    kept->set_local_position({-318, 20, kept->local_position().z});
    kept->set_sibling_index(3);
  } else {
    e.log().write("SelectBt: cannot attach the palette (palette or \"Canvas\" missing)");
  }

  if (scene::Object* m = e.find("ActBtsManager"))
    if (auto* a = m->get_component<ActBt>()) a->refresh_tab_marks();
  // The palette is back on screen: its add buttons follow the timeline it comes back to.
  show_capacity(e);

  if (auto& apply = links(e).apply_settings) apply(e);
  scene::Object* lm = e.find("LangManager");
  if (auto* lang = lm ? lm->get_component<ui::LangChange>() : nullptr)
    lang->LangsChange();
  else
    e.log().write("SelectBt: no LangChange on \"LangManager\"");
  ActBts1_Flg = true;
}

}  // namespace vantorel::editor
