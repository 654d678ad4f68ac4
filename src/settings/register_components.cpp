/*
 * Registers the settings components under their type names and connects them to the editor. One
 * hook shows the music and render size again on entry, and two history parts carry the music and
 * the background through undo. Each part pairs a function that captures the state as JSON with one
 * that puts it back through the components' own click methods, so the stored values and the
 * windows change together.
 */
#include "settings/register_components.h"

#include "editor/edit_history.h"
#include "editor/editor_links.h"
#include "editor/movie.h"
#include "editor/select_bt.h"
#include "scene/component_registry.h"
#include "scene/engine.h"
#include "scene/invoke.h"
#include "settings/bg_color.h"
#include "settings/bg_img_sc.h"
#include "settings/bgm_bts.h"
#include "settings/effects_bt.h"
#include "settings/inpun_f_sc.h"
#include "settings/vid_res_bt.h"

namespace vantorel::settings {

void register_components(scene::Engine& engine) {
  scene::ComponentRegistry& reg = engine.registry();
  reg.add<BgmBts>(BgmBts::kType)
      .method("BgmWin_Click", &BgmBts::BgmWin_Click)
      .method_int("BgmClick", &BgmBts::BgmClick)
      .method("Close", &BgmBts::Close)
      .method_int("Track_Click", &BgmBts::Track_Click)
      .method("Music_File_Off", &BgmBts::Music_File_Off)
      .field("WinFlg", &BgmBts::WinFlg);
  reg.add<EffectsBt>(EffectsBt::kType).method("EffectsClick", &EffectsBt::EffectsClick);
  reg.add<BgColor>(BgColor::kType)
      .method_int("BgColor_Click", &BgColor::BgColor_Click)
      .method("BgColorWin_Click", &BgColor::BgColorWin_Click)
      .method("Close", &BgColor::Close)
      .field("WinFlg", &BgColor::WinFlg);
  // Bgcolor_Num is static, so it belongs to the type and not to an instance; it is dumped and
  // reset here instead of being registered as a field like WinFlg.
  reg.add_static_dump(BgColor::kType, [] { return nlohmann::json{{"Bgcolor_Num", BgColor::Bgcolor_Num}}; });
  reg.add_static_reset(&BgColor::reset);
  reg.add<Bg_Img_Sc>(Bg_Img_Sc::kType)
      .method_int("Bg_Img_Click", &Bg_Img_Sc::Bg_Img_Click)
      .method("BgImgWin_Click", &Bg_Img_Sc::BgImgWin_Click)
      .method("Close", &Bg_Img_Sc::Close)
      .field("Bg_Img_Obj", &Bg_Img_Sc::Bg_Img_Obj, false)
      .field("Rawimage_Obj", &Bg_Img_Sc::Rawimage_Obj, false)
      .field("WinFlg", &Bg_Img_Sc::WinFlg);
  reg.add<VidResBt>(VidResBt::kType)
      .method_int("TextureClick", &VidResBt::TextureClick)
      .method("ResWin_Click", &VidResBt::ResWin_Click)
      .method("Close", &VidResBt::Close)
      .field("WinFlg", &VidResBt::WinFlg);
  reg.add<InpunF_Sc>(InpunF_Sc::kType)
      .method("InputText", &InpunF_Sc::InputText)
      .method("Save_Text", &InpunF_Sc::Save_Text)
      .method("Close_Win", &InpunF_Sc::Close_Win)
      .field("inputField", &InpunF_Sc::inputField, false)
      .field("text", &InpunF_Sc::text, false)
      .field("count", &InpunF_Sc::count, false);

  // The editor shows its music and render-target size in these windows on every entry.
  editor::links(engine).apply_settings = [](scene::Engine& e) {
    scene::Object* bm = e.find("BgmCManager");
    // The movie's own number is handed back to it, so the choice stays the same and only the
    // display is refreshed. BgmClick is used because Track_Click would drop the user's own music
    // file.
    if (auto* bgm = bm ? bm->get_component<BgmBts>() : nullptr)
      bgm->BgmClick(int(editor::Movie::of(e).music()));
    else
      e.log().write("settings: no BgmBts on \"BgmCManager\"");
    scene::Object* vm = e.find("VidResManager");
    if (auto* res = vm ? vm->get_component<VidResBt>() : nullptr)
      res->TextureClick(0);
    else
      e.log().write("settings: no VidResBt on \"VidResManager\"");
  };

  // Undo brings back the music and the background with the movie.
  editor::EditHistory& history = editor::EditHistory::of(engine);
  // The number is captured even while an own file is set, so the earlier piece survives undo as
  // well. Piece 3 without a file gives num 3 and file null; with a file, num stays 3 and file
  // holds the path.
  history.add_part(
      "music",
      [&engine] {
        const auto& file = editor::SelectBt::BgmFile;
        return nlohmann::json{{"num", int(editor::Movie::of(engine).music())}, {"file", file ? nlohmann::json(*file) : nlohmann::json()}};
      },
      [](scene::Engine& e, const nlohmann::json& v) {
        // The file goes back before BgmClick, whose repaint reads it; the other order would mark
        // the window for the old file. A null becomes an empty optional, which means no own music.
        editor::SelectBt::BgmFile = v["file"].is_string() ? std::optional<std::string>(v["file"].get<std::string>()) : std::nullopt;
        if (auto* bgm = scene::component_on<BgmBts>(e, "BgmCManager", "settings")) bgm->BgmClick(v["num"].get<int>());
      });
  history.add_part(
      "background",
      [] { return nlohmann::json{{"color", int(BgColor::Bgcolor_Num)}, {"picture", int(editor::SelectBt::Bg_img_Num)}}; },
      [](scene::Engine& e, const nlohmann::json& v) {
        const int color = v["color"].get<int>(), picture = v["picture"].get<int>();
        // An undo step that left the background alone stops here, so the click methods do not run
        // again for nothing.
        if (color == BgColor::Bgcolor_Num && picture == editor::SelectBt::Bg_img_Num) return;
        // The colour is applied first and a picture after it. Colour 2 with picture 0 runs only
        // BgColor_Click(2); colour 2 with picture 4 runs that and then Bg_Img_Click(4).
        if (auto* c = scene::component_on<BgColor>(e, "BgcolorMng", "settings")) c->BgColor_Click(color);
        if (picture > 0)
          if (auto* p = scene::component_on<Bg_Img_Sc>(e, "Bg_Img_Mnr", "settings")) p->Bg_Img_Click(picture);
      });
}

}  // namespace vantorel::settings
