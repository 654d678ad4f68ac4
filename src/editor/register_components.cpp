/*
 * Ties the editor's components to the engine's registry and builds the JSON dumps of their state.
 * register_components adds the types with their named fields and methods, then hooks up three dump
 * functions and one reset. The dumps read the movie, strip, palette, press and figure positions
 * through their of(engine) calls, so a dump made early creates the missing services in their
 * default state. Frame data is split by column: each_frame_field walks the fields and kDumpColumns
 * says which dump shows each one.
 */
#include "editor/register_components.h"

#include <string_view>
#include <type_traits>

#include "catalogue/videoclips.h"
#include "editor/act_bt.h"
#include "editor/char_pos.h"
#include "editor/del_bt.h"
#include "editor/edit_history.h"
#include "editor/figure_positions.h"
#include "editor/frame_strip.h"
#include "editor/movie.h"
#include "editor/palette.h"
#include "editor/pending_press.h"
#include "editor/piece_sc.h"
#include "editor/select_bt.h"
#include "editor/undo_bt.h"
#include "scene/component_registry.h"
#include "scene/engine.h"
#include "scene/object.h"

namespace vantorel::editor {

namespace {

// An absent string becomes JSON null, which keeps it distinct from an empty one, dumped as "".
nlohmann::json str(const std::optional<std::string>& s) { return s ? nlohmann::json(*s) : nlohmann::json(); }

template <class T>
nlohmann::json ints(const std::vector<T>& v) {
  // Starting from an explicit array makes an empty vector come out as [] rather than null.
  auto a = nlohmann::json::array();
  for (T x : v) a.push_back(int(x));
  return a;
}

// An object is shown by its path; a reference that resolves to nothing gives null.
nlohmann::json obj(const scene::ObjectRef& r) {
  scene::Object* o = r.get();
  return o ? nlohmann::json(o->path()) : nlohmann::json();
}

// What the dump calls each field of a frame (by each_frame_field's index) and whose array it
// shows it as: the names scripts and tests read.
struct DumpColumn {
  const char* owner;
  const char* name;
};
// Rows must stay in each_frame_field's order: index 6 is left_x there and Lc_X_arr here. An extra
// row does not compile, but a missing one would leave null names at the end.
constexpr DumpColumn kDumpColumns[kFrameFields] = {
    {"SelectBt", "Num_Arr"},  {"SelectBt", "LR_arr"},   {"SelectBt", "Cname_arr"}, {"SelectBt", "Input_Text_arr"},
    {"SelectBt", "Chara_Pos_arr"}, {"SelectBt", "Sc_X_arr"}, {"CharPos", "Lc_X_arr"}, {"CharPos", "Lc_Y_arr"},
    {"CharPos", "Rc_X_arr"},  {"CharPos", "Rc_Y_arr"}};

// The movie's frames as the arrays of `owner`, one element per frame.
void dump_columns(nlohmann::json& j, const Movie& movie, std::string_view owner) {
  each_frame_field([&](std::size_t c, auto member) {
    // Compares the text, not the pointers, because owner is a string_view. An owner that matches
    // no row adds nothing to the dump and raises no error.
    if (kDumpColumns[c].owner != owner) return;
    auto a = nlohmann::json::array();
    for (const Frame& f : movie.frames()) {
      const auto& v = f.*member;
      // The choice has to be made at compile time: the lambda is instantiated for each member
      // type, and int(v) would not compile for an optional string.
      if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::optional<std::string>>)
        a.push_back(str(v));
      else
        a.push_back(int(v));
    }
    j[kDumpColumns[c].name] = std::move(a);
  });
}

nlohmann::json select_bt_dump(scene::Engine& engine) {
  nlohmann::json j;
  const Movie& movie = Movie::of(engine);
  dump_columns(j, movie, SelectBt::kType);
  j["MaxMovieReset"] = std::uint16_t(Movie::kMaxFrames);
  j["MaxMovie"] = FrameStrip::of(engine).free_places;
  j["Video_Cut_Num_Now"] = FrameStrip::of(engine).current;
  j["LR_num"] = int(PendingPress::of(engine).side);
  // Two numbers in braces become a JSON array, [0, 0] after a reset. This is a static field, so
  // every engine in the process dumps the same value.
  j["Instant_Pos"] = {SelectBt::Instant_Pos.x, SelectBt::Instant_Pos.y};
  j["movnum"] = FrameStrip::of(engine).button_count;
  auto movs = nlohmann::json::array();
  for (auto& m : FrameStrip::of(engine).buttons) movs.push_back(obj(m));
  j["DeleteMovs"] = std::move(movs);
  j["ActCont1"] = obj(Palette::of(engine).tabs[0]);
  j["ActCont2"] = obj(Palette::of(engine).tabs[1]);
  j["ActCont3"] = obj(Palette::of(engine).tabs[2]);
  j["ActCont4"] = obj(Palette::of(engine).tabs[3]);
  auto* vc = Palette::of(engine).clips.get();
  j["VideoClips_Obj"] = vc ? nlohmann::json(vc->object().path()) : nlohmann::json();
  j["TexWidth_Num"] = SelectBt::TexWidth_Num;
  j["TexHeight_Num"] = SelectBt::TexHeight_Num;
  j["Bg_img_Num"] = SelectBt::Bg_img_Num;
  j["BgmNum"] = int(movie.music());
  j["BgmFile"] = SelectBt::BgmFile ? nlohmann::json(*SelectBt::BgmFile) : nlohmann::json(nullptr);
  j["Oneload_Flg"] = Palette::of(engine).built;
  j["ActBts1_Name"] = str(Palette::of(engine).kept_name);
  return j;
}

nlohmann::json char_pos_dump(scene::Engine& engine) {
  nlohmann::json j;
  // The arrays come from the movie and the single values below from FigurePositions; neither is
  // computed from the other.
  dump_columns(j, Movie::of(engine), CharPos::kType);
  j["Lc_X"] = int(FigurePositions::of(engine).left_x);
  j["Lc_Y"] = int(FigurePositions::of(engine).left_y);
  j["Rc_X"] = int(FigurePositions::of(engine).right_x);
  j["Rc_Y"] = int(FigurePositions::of(engine).right_y);
  j["My_X"] = int(FigurePositions::of(engine).actor_x);
  j["My_Y"] = int(FigurePositions::of(engine).actor_y);
  j["Tgt_X"] = int(FigurePositions::of(engine).target_x);
  j["Tgt_Y"] = int(FigurePositions::of(engine).target_y);
  return j;
}

nlohmann::json act_bt_dump(scene::Engine& engine) {
  nlohmann::json j;
  const PendingPress& press = PendingPress::of(engine);
  // The whole vectors go out, including slot 0 and the slots past count. With a count of 2, the
  // press is in elements 1 and 2.
  j["num_arr"] = ints(press.clips);
  j["lr_arr"] = ints(press.sides);
  j["Index"] = int(press.count);
  return j;
}

}  // namespace

void register_components(scene::Engine& engine) {
  scene::ComponentRegistry& reg = engine.registry();
  reg.add<SelectBt>(SelectBt::kType)
      .field("Movs", &SelectBt::Movs, false)
      .field("Canv", &SelectBt::Canv, false)
      .field("selectedObj", &SelectBt::selectedObj, false)
      .field("P_Click_Manager", &SelectBt::P_Click_Manager, false)
      .field("ActBts1_Flg", &SelectBt::ActBts1_Flg);
  reg.add<CharPos>(CharPos::kType);
  reg.add<ActBt>(ActBt::kType)
      .method_string("ActBt_Select", &ActBt::ActBt_Select)
      .method("ABts_Active", &ActBt::ABts_Active)
      .field("arr_num", &ActBt::arr_num);
  reg.add<PieceSc>(PieceSc::kType)
      .field("video_Cut_Num", &PieceSc::video_Cut_Num)
      .field("video_Clip_Num", &PieceSc::video_Clip_Num)
      .field("video_Clip_LR_Num", &PieceSc::video_Clip_LR_Num);
  reg.add<DelAllBt>(DelAllBt::kType)
      .method("DeleteWinOpen", &DelAllBt::DeleteWinOpen)
      .method("DeleteWinClose", &DelAllBt::DeleteWinClose)
      .method("DeleteClick", &DelAllBt::DeleteClick);
  reg.add<DelOneBt>(DelOneBt::kType)
      .method("DeleteOneClick2", &DelOneBt::DeleteOneClick2)
      .method("DeleteOneClick", &DelOneBt::DeleteOneClick);
  reg.add<UndoBt>(UndoBt::kType).method("UndoClick", &UndoBt::UndoClick).method("RedoClick", &UndoBt::RedoClick);

  reg.add_static_dump("SelectBt", scene::ComponentRegistry::StaticDump(select_bt_dump));
  reg.add_static_dump("CharPos", scene::ComponentRegistry::StaticDump(char_pos_dump));
  reg.add_static_dump("ActBt", scene::ComponentRegistry::StaticDump(act_bt_dump));
  // Restores SelectBt's static fields only; the movie, strip and other services belong to an
  // engine and are not touched.
  reg.add_static_reset(&SelectBt::reset);
}

}  // namespace vantorel::editor
