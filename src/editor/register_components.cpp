/*
 * Tells the engine's registry about the editor's components: their type names, their bindable
 * fields and methods, and how to dump and reset their static state. The dump functions turn static
 * fields into JSON, with null for an absent string or an unset reference. Timeline columns come
 * from the shared column table through dump_columns(), while the remaining values are listed by
 * hand. The dumps and resets are handed over as plain functions, since static state belongs to no
 * instance.
 */
#include "editor/register_components.h"

#include <string_view>
#include <type_traits>

#include "catalogue/videoclips.h"
#include "editor/act_bt.h"
#include "editor/char_pos.h"
#include "editor/del_bt.h"
#include "editor/piece_sc.h"
#include "editor/select_bt.h"
#include "editor/timeline.h"
#include "scene/component_registry.h"
#include "scene/engine.h"
#include "scene/object.h"

namespace vantorel::editor {

namespace {

// An absent string becomes null while an empty one stays "", so a dump keeps the two apart.
nlohmann::json str(const std::optional<std::string>& s) { return s ? nlohmann::json(*s) : nlohmann::json(); }

// Absent entries are written as null rather than skipped, so element i still belongs to frame i.
nlohmann::json strs(const std::vector<std::optional<std::string>>& v) {
  auto a = nlohmann::json::array();
  for (auto& s : v) a.push_back(str(s));
  return a;
}

template <class T>
nlohmann::json ints(const std::vector<T>& v) {
  auto a = nlohmann::json::array();
  // The cast lets one template serve the 8-bit and 16-bit columns, and a std::int8_t goes in as a
  // number.
  for (T x : v) a.push_back(int(x));
  return a;
}

// A reference is dumped as the path of its object, because a pointer would mean nothing outside
// the process.
nlohmann::json obj(const scene::ObjectRef& r) {
  scene::Object* o = r.get();
  return o ? nlohmann::json(o->path()) : nlohmann::json();
}

// The timeline columns that `owner` keeps, under their field names.
void dump_columns(nlohmann::json& j, std::string_view owner) {
  Timeline::editor().each([&](const ColumnInfo& c, const auto& column) {
    // owner is a string_view, so this compares the text and not the addresses of two literals.
    if (c.owner != owner) return;
    // Has to be if constexpr: the lambda is compiled for every column type, and strs() does not
    // accept a number column nor ints() a string column.
    if constexpr (std::is_same_v<std::decay_t<decltype(column)>, Strings>)
      j[c.name] = strs(column);
    else
      j[c.name] = ints(column);
  });
}

nlohmann::json select_bt_dump() {
  nlohmann::json j;
  dump_columns(j, SelectBt::kType);
  j["MaxMovieReset"] = SelectBt::MaxMovieReset;
  j["MaxMovie"] = SelectBt::MaxMovie;
  j["Video_Cut_Num_Now"] = SelectBt::Video_Cut_Num_Now;
  j["LR_num"] = int(SelectBt::LR_num);
  // Two numbers in braces become a JSON array, [x, y].
  j["Instant_Pos"] = {SelectBt::Instant_Pos.x, SelectBt::Instant_Pos.y};
  j["movnum"] = SelectBt::movnum;
  auto movs = nlohmann::json::array();
  for (auto& m : SelectBt::DeleteMovs) movs.push_back(obj(m));
  j["DeleteMovs"] = std::move(movs);
  j["ActCont1"] = obj(SelectBt::ActCont1);
  j["ActCont2"] = obj(SelectBt::ActCont2);
  j["ActCont3"] = obj(SelectBt::ActCont3);
  j["ActCont4"] = obj(SelectBt::ActCont4);
  // A component has no path of its own here, so the path of the object that carries it is written.
  auto* vc = SelectBt::VideoClips_Obj.get();
  j["VideoClips_Obj"] = vc ? nlohmann::json(vc->object().path()) : nlohmann::json();
  j["TexWidth_Num"] = SelectBt::TexWidth_Num;
  j["TexHeight_Num"] = SelectBt::TexHeight_Num;
  j["Bg_img_Num"] = SelectBt::Bg_img_Num;
  j["BgmNum"] = int(SelectBt::BgmNum);
  j["BgmFile"] = SelectBt::BgmFile ? nlohmann::json(*SelectBt::BgmFile) : nlohmann::json(nullptr);
  j["Oneload_Flg"] = SelectBt::Oneload_Flg;
  j["ActBts1_Name"] = str(SelectBt::ActBts1_Name);
  return j;
}

nlohmann::json char_pos_dump() {
  nlohmann::json j;
  dump_columns(j, CharPos::kType);
  j["Lc_X"] = int(CharPos::Lc_X);
  j["Lc_Y"] = int(CharPos::Lc_Y);
  j["Rc_X"] = int(CharPos::Rc_X);
  j["Rc_Y"] = int(CharPos::Rc_Y);
  j["My_X"] = int(CharPos::My_X);
  j["My_Y"] = int(CharPos::My_Y);
  j["Tgt_X"] = int(CharPos::Tgt_X);
  j["Tgt_Y"] = int(CharPos::Tgt_Y);
  return j;
}

nlohmann::json act_bt_dump() {
  nlohmann::json j;
  j["num_arr"] = ints(ActBt::num_arr);
  j["lr_arr"] = ints(ActBt::lr_arr);
  j["Index"] = int(ActBt::Index);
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

  reg.add_static_dump("SelectBt", select_bt_dump);
  reg.add_static_dump("CharPos", char_pos_dump);
  reg.add_static_dump("ActBt", act_bt_dump);
  // SelectBt::reset() empties the six timeline columns SelectBt owns and leaves those of CharPos
  // alone.
  reg.add_static_reset(&SelectBt::reset);
  reg.add_static_reset(&CharPos::reset);
  reg.add_static_reset(&ActBt::reset);
}

}  // namespace vantorel::editor
