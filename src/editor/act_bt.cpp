/*
 * Builds the palette's action buttons from catalogue rows and turns a press on one into timeline
 * frames. ABts_Set orders the rows, ShotActs makes their buttons, and the add areas of a button
 * call Act_Click. From there Put_arrf resets the engine's PendingPress, Act_Change fills its slots
 * through Set_Act_Info, and Set_Act_Piece makes frames of them while Check_Act_Position2 moves the
 * figures. The order matters, because each stage reads what the one before left in PendingPress
 * and FigurePositions. The tab methods work on the references that ABts_Active stores in Palette.
 */
#include "editor/act_bt.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "catalogue/videoclips.h"
#include "editor/char_pos.h"
#include "editor/edit_history.h"
#include "editor/editor_links.h"
#include "editor/figure_positions.h"
#include "editor/frame_strip.h"
#include "editor/movie.h"
#include "editor/palette.h"
#include "editor/pending_press.h"
#include "editor/select_bt.h"
#include "editor/timeline_strip.h"
#include "scene/engine.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"

namespace vantorel::editor {

using catalogue::Videoclips;

namespace {

// Attack -> the target's reaction.
const std::unordered_map<int, int>& reactions() {
  // Keys and values are catalogue rows. Attacks may share a reaction: 534 and 569 both give 535.
  // Act_Change looks here before its other cases, so a row added to this table no longer reaches
  // the sequence branch.
  static const std::unordered_map<int, int> m = {
      {1, 336},   {2, 339},   {3, 342},   {5, 297},   {24, 300},  {28, 303},  {29, 306},  {30, 309},  {31, 312},
      {32, 315},  {40, 272},  {41, 275},  {42, 278},  {116, 318}, {117, 321}, {118, 324}, {122, 168}, {123, 169},
      {124, 170}, {125, 327}, {126, 330}, {127, 333}, {131, 263}, {132, 266}, {133, 269}, {421, 422}, {425, 426},
      {431, 432}, {433, 434}, {437, 438}, {441, 442}, {488, 489}, {490, 491}, {492, 493}, {494, 495}, {496, 497},
      {498, 499}, {500, 501}, {502, 503}, {504, 505}, {506, 507}, {508, 509}, {510, 511}, {512, 513}, {514, 515},
      {516, 517}, {518, 519}, {520, 521}, {522, 523}, {530, 531}, {532, 533}, {534, 535}, {536, 537}, {538, 539},
      {540, 541}, {542, 543}, {544, 545}, {546, 547}, {548, 549}, {550, 551}, {552, 553}, {554, 555}, {556, 557},
      {558, 559}, {560, 561}, {562, 563}, {564, 565}, {567, 568}, {569, 535}, {606, 607}, {608, 609}, {610, 611},
      {632, 633}, {637, 638}, {641, 642}};
  return m;
}

struct Answer {
  int defence, avoid;
};
// Last attack -> the defence and the avoid made for it.
const std::unordered_map<int, Answer>& answers() {
  // Each pair holds the defence first, then the avoid. The numbers don't show which is which: 1
  // has 335 and 334, while 122 has 255 and 256. Attacks with a reaction but no entry here, such as
  // 421, have no special answer.
  static const std::unordered_map<int, Answer> m = {
      {1, {335, 334}},   {2, {338, 337}},   {3, {341, 340}},   {5, {296, 295}},   {24, {299, 298}},
      {28, {302, 301}},  {29, {305, 304}},  {30, {308, 307}},  {31, {311, 310}},  {32, {314, 313}},
      {40, {270, 271}},  {41, {273, 274}},  {42, {276, 277}},  {116, {317, 316}}, {117, {320, 319}},
      {118, {323, 322}}, {122, {255, 256}}, {123, {257, 258}}, {124, {259, 260}}, {125, {326, 325}},
      {126, {329, 328}}, {127, {332, 331}}, {131, {261, 262}}, {132, {264, 265}}, {133, {267, 268}}};
  return m;
}

// A start row stands for three consecutive rows: 452 is played as 452, 453, 454. The two rows
// after a start must therefore stay next to it in the catalogue.
bool is_sequence_start(int n) { return n == 452 || n == 455 || n == 458 || n == 473 || n == 476 || n == 479; }

// Catalogue cells as the editor compares them; rows outside the catalogue read as absent.
const std::optional<std::string>& cell(const std::vector<std::optional<std::string>>& col, int n) {
  // Static, because the function returns a reference and the absent value must outlive the call.
  static const std::optional<std::string> none;
  return n >= 0 && n < int(col.size()) ? col[n] : none;
}
bool cell_is(const std::vector<std::optional<std::string>>& col, int n, const char* v) {
  const auto& c = cell(col, n);
  return c && *c == v;
}
// A row outside the column shifts by 0, so such a clip leaves the figures where they are.
std::int8_t shift(const std::vector<std::int8_t>& col, int n) { return n >= 0 && n < int(col.size()) ? col[n] : 0; }

// A uniform choice of one of `count` options from the platform's random source.
int choose(scene::Engine& e, int count) {
  // With count 4, a draw of 3.7 gives 3. The clamp covers a draw equal to the upper bound, which
  // would otherwise index one past the caller's list.
  int k = int(std::floor(e.platform().random_range(0.0, double(count))));
  return std::clamp(k, 0, count - 1);
}

// Rows per tab: buttons in a container sit one under the other.
constexpr float kRowHeight = 46;
constexpr float kRowGap = 4;

// Expects the button to be a child of the container already: it is left out of the count by its
// address, but moves with the others when the container grows.
void place_in_container(scene::Object& cont, scene::Object& button) {
  int i = 0;
  for (auto& ch : cont.children())
    if (!ch->destroyed() && ch.get() != &button) ++i;
  // Local positions are measured from the pivot, so the top edge depends on it: height 100 with
  // pivot y 0.5 puts the top at 50. For the third button (i = 2) the centre is then 4 + 100 + 23 =
  // 127 below the top.
  float top = cont.size().y * (1.0f - cont.pivot().y);
  float y = top - kRowGap - (kRowHeight + kRowGap) * float(i) - kRowHeight / 2;
  button.set_local_position({0, y, button.local_position().z});
  float need = kRowGap + (kRowHeight + kRowGap) * float(i + 1);
  if (cont.size().y < need) {
    // Grow downwards: keep the top edge where it is.
    float old_top = cont.size().y * (1.0f - cont.pivot().y);
    // Resizing moves the top edge relative to the pivot. With pivot y 0.5, growing from 100 to 154
    // for a third button moves the top from 50 to 77, so all children, the new one included, go up
    // by 27 to keep their distance from it.
    cont.set_size({cont.size().x, need});
    float new_top = need * (1.0f - cont.pivot().y);
    float dy = new_top - old_top;
    for (auto& ch : cont.children()) {
      auto p = ch->local_position();
      ch->set_local_position({p.x, p.y + dy, p.z});
    }
  }
}

// The tab buttons show which tab is open.
void mark_tab(scene::Engine& e, int pick) {
  // The order matches the tab indexes used by ABts_Active and ActBt_Select; pick is an index into
  // this list. A button missing from the scene is skipped.
  static const char* const tabs[] = {"NearBt", "FarBt", "OtherBt", "TextBt"};
  for (int i = 0; i < 4; ++i)
    if (scene::Object* t = e.find(tabs[i]))
      if (auto* img = t->get_component<scene::ImageView>())
        img->color = i == pick ? scene::Color{40, 150, 200, 255} : scene::Color{120, 130, 150, 255};
}

}  // namespace

int ActBt::reaction_of(int num1) {
  auto it = reactions().find(num1);
  return it == reactions().end() ? -1 : it->second;
}
int ActBt::defence_for(int last) {
  auto it = answers().find(last);
  return it == answers().end() ? -1 : it->second.defence;
}
int ActBt::avoid_for(int last) {
  auto it = answers().find(last);
  return it == answers().end() ? -1 : it->second.avoid;
}

const std::vector<std::string>& ActBt::kind_order() {
  static const std::vector<std::string> k = {"Weapon", "Magic", "Combo", "Damage", "Defense",     "Avo",  "Hit",   "Combat",
                                             "Beam",   "Show",  "Move",  "Change-Dist", "Input_Text", "Text", "Lines", "Face"};
  return k;
}

// ---------------------------------------------------------------- palette

void ActBt::ABts_Set(const std::string& Range_Str, const std::string& Cont_Name) {
  // The catalogue's count is cut to the length of the range column. The other columns may be
  // shorter, since cell reads a row past their end as absent.
  int n = Videoclips::all_video;
  if (n <= 0) return;
  n = std::min(n, int(Videoclips::video_range_arr.size()));
  // A row is hidden only by an explicit "Off"; an absent on/off cell leaves it listed.
  auto listed = [&](int r) {
    return cell_is(Videoclips::video_range_arr, r, Range_Str.c_str()) && !cell_is(Videoclips::video_onoff_arr, r, "Off");
  };
  // The kind is the outer loop, so buttons come grouped by kind and, within a kind, in catalogue
  // order.
  for (const std::string& k : kind_order())
    for (int r = 0; r < n; ++r)
      if (listed(r) && cell_is(Videoclips::video_acttype_arr, r, k.c_str())) ShotActs(r, Range_Str, Cont_Name);
  const auto& kinds = kind_order();
  // The second pass adds the listed rows whose kind is absent or not in kind_order, after the
  // grouped ones. The two passes exclude each other, so no row gets two buttons.
  for (int r = 0; r < n; ++r) {
    if (!listed(r)) continue;
    const auto& kind = cell(Videoclips::video_acttype_arr, r);
    if (!kind || std::find(kinds.begin(), kinds.end(), *kind) == kinds.end()) ShotActs(r, Range_Str, Cont_Name);
  }
}

// A missing container or a failed instantiate is logged and costs just this row its button;
// ABts_Set goes on with the next one.
void ActBt::ShotActs(int row, const std::string& Range_Str2, const std::string& Cont_Name2) {
  scene::Engine& e = engine();
  scene::Object* cont = e.find(Cont_Name2);
  if (!cont) {
    e.log().write("ActBt: no active container \"" + Cont_Name2 + "\"; row " + std::to_string(row) + " gets no button");
    return;
  }
  scene::Object* b = nullptr;
  try {
    b = e.instantiate("Prefabs/ActBt1", nullptr);
  } catch (const std::exception& ex) {
    e.log().write(std::string("ActBt: ") + ex.what());
    return;
  }
  // The parent comes first, because place_in_container sets a position local to the container.
  b->set_parent(cont, false);
  place_in_container(*cont, *b);
  ActBt* data = b->get_component<ActBt>();
  if (!data) data = b->add_component<ActBt>();
  data->arr_num = row;

  if (scene::Object* t = b->find("ActBtText"))
    if (auto* label = t->get_component<scene::TextLabel>()) label->text = clip_label(e, row);

  // The add buttons call Act_Click on the action button's own ActBt: it outlives the scene
  // that built it, and Act_Click works on the process-wide timeline only.
  scene::ComponentRef<ActBt> self(data);
  // The handler holds a ComponentRef and checks it at each press, so a press after the component
  // has gone does nothing. The side is fixed here: 1 for "L-Act", -1 for "R-Act".
  auto add_button = [&](const char* child, std::int8_t side) {
    scene::Object* area = b->find(child);
    if (!area) return;
    auto* bt = area->get_component<scene::Button>();
    if (!bt) bt = area->add_component<scene::Button>();
    bt->pressed.subscribe([self, row, side] {
      if (ActBt* a = self.get()) a->Act_Click(row, side);
    });
  };
  add_button("L-Act", 1);
  add_button("R-Act", -1);

  bool left_only = Range_Str2 == "Text" ||
                   (Range_Str2 == "Other" && !cell_is(Videoclips::video_acttype_arr, row, "Face") &&
                    !cell_is(Videoclips::video_acttype_arr, row, "Lines"));
  // Rows in "Text", and those in "Other" except the kinds "Face" and "Lines", can be added for
  // side 1 only, so their second add area is removed.
  if (left_only)
    if (scene::Object* r = b->find("R-Act")) e.destroy(r);
}

void ActBt::ABts_Active() {
  scene::Engine& e = engine();
  scene::Object* root = Palette::of(engine()).kept_name ? e.find(*Palette::of(engine()).kept_name) : nullptr;
  if (!root) {
    e.log().write("ActBt: no palette root to show");
    return;
  }
  // These references are what ActBt_Select and refresh_tab_marks work with, so this has to run
  // before either can find a tab.
  Palette::of(engine()).tabs[0] = root->find("ActBts1Cont");
  Palette::of(engine()).tabs[1] = root->find("ActBts1Cont2");
  Palette::of(engine()).tabs[2] = root->find("ActBts1Cont3");
  Palette::of(engine()).tabs[3] = root->find("ActBts1Cont4");
  if (auto* c = Palette::of(engine()).tabs[0].get()) c->set_active(true);
  for (auto* r : {&Palette::of(engine()).tabs[1], &Palette::of(engine()).tabs[2], &Palette::of(engine()).tabs[3]})
    if (auto* c = r->get()) c->set_active(false);
  mark_tab(e, 0);
}

void ActBt::ActBt_Select(const std::string& Cont_Name3) {
  static const char* const names[] = {"ActBts1Cont", "ActBts1Cont2", "ActBts1Cont3", "ActBts1Cont4"};
  scene::ObjectRef* conts[] = {&Palette::of(engine()).tabs[0], &Palette::of(engine()).tabs[1], &Palette::of(engine()).tabs[2], &Palette::of(engine()).tabs[3]};
  int pick = -1;
  for (int i = 0; i < 4; ++i)
    if (Cont_Name3 == names[i]) pick = i;
  // A name that is not one of the four tabs is ignored without a log line, unlike a missing
  // palette or tab.
  if (pick < 0) return;
  scene::Engine& e = engine();
  scene::Object* root = Palette::of(engine()).kept_name ? e.find(*Palette::of(engine()).kept_name) : nullptr;
  scene::Object* chosen = conts[pick]->get();
  if (!root || !chosen) {
    e.log().write("ActBt: the palette or its tab \"" + Cont_Name3 + "\" is missing");
    return;
  }
  // The scroll view has to be given the chosen container, or it would go on scrolling the tab that
  // is about to be hidden.
  if (auto* sv = root->get_component<scene::ScrollView>()) {
    sv->content = chosen;
    // A tab opens at its top.
    chosen->set_anchored_position({0, 0});
  }
  for (int i = 0; i < 4; ++i)
    if (auto* c = conts[i]->get()) c->set_active(i == pick);
  mark_tab(e, pick);
}

// Takes the first tab whose own active flag is set. If none is, the buttons keep their colours.
void ActBt::refresh_tab_marks() {
  scene::ObjectRef* conts[] = {&Palette::of(engine()).tabs[0], &Palette::of(engine()).tabs[1], &Palette::of(engine()).tabs[2], &Palette::of(engine()).tabs[3]};
  for (int i = 0; i < 4; ++i)
    if (auto* c = conts[i]->get(); c && c->active_self()) {
      mark_tab(engine(), i);
      return;
    }
}

// ---------------------------------------------------------------- adding frames

void ActBt::Act_Click(int video_num, std::int8_t lr_num) {
  scene::Engine& e = engine();
  // One press is one step, with every frame it appends.
  EditStep step(e);
  // Set before Put_arrf, which copies the side into the first slot and derives the sides of later
  // slots from it.
  PendingPress::of(e).side = lr_num;
  const Movie& movie = Movie::of(e);
  // Put_arrf reports nothing back, so growth of the movie is the sign that a frame was added.
  std::size_t before = movie.size();
  Put_arrf(e, video_num);
  // With the timeline full nothing was added, so there is no frame to take a speech text.
  if (movie.size() > before) Open_Input_Text(e, video_num);
  if (auto& preview = links(e).preview_current_frame) preview(e);
}

void ActBt::Put_arrf(scene::Engine& engine, int num1) {
  PendingPress& press = PendingPress::of(engine);
  // Slots are used from index 1 and count is the index of the last one filled, so slot 0 stays
  // unused. Slot 1 is filled in advance with the pressed clip while count is still 0.
  press.clips.assign(PendingPress::kSlots, 0);
  press.sides.assign(PendingPress::kSlots, 0);
  press.clips[1] = std::uint16_t(num1);
  press.sides[1] = press.side;
  press.count = 0;
  Act_Change(engine, num1);
  // Act_Change put nothing, so the clip stands alone: the prepared slot 1 becomes the one frame of
  // this press.
  if (press.count == 0) press.count = 1;
  Set_Act_Piece(engine);
}

void ActBt::Set_Act_Info(scene::Engine& engine, std::uint16_t Arr_Ele_num1, std::int8_t Index_Plus, bool LR_num_Bef,
                         std::int8_t LR) {
  PendingPress& press = PendingPress::of(engine);
  // Seven slots hold the longest case the catalogue has; anything beyond is dropped.
  if (press.count + Index_Plus >= PendingPress::kSlots) return;
  // An Index_Plus of 1 opens the next slot; 0 writes over the current one.
  press.count = std::int8_t(press.count + Index_Plus);
  const Movie& movie = Movie::of(engine);
  // Changes the side for the rest of the press, not just for this slot, and Check_Act_Position2
  // reads it later. If the last frame has side 1 and LR is -1, press.side becomes 1 and the slot
  // gets -1.
  if (LR_num_Bef && !movie.empty()) press.side = movie.back().side;
  press.clips[press.count] = Arr_Ele_num1;
  press.sides[press.count] = std::int8_t(LR * press.side);
}

// Only fills slots; the movie and the figures' positions stay untouched until Set_Act_Piece. Both
// are therefore read as they were before the press, in all three stages.
void ActBt::Act_Change(scene::Engine& engine, int num1) {
  PendingPress& press = PendingPress::of(engine);
  const Movie& movie = Movie::of(engine);
  const std::size_t N = movie.size();
  const auto& range = Videoclips::video_range_arr;
  const int lc_x = FigurePositions::of(engine).left_x;

  // Stage 1: a distance change in front when the figures stand wrong for the action.
  if (N >= 1) {
    // The distance is judged by left_x alone: -1 to 1 counts as too near for a "Long" clip, 2 or
    // more either way as too far for a "Short" one.
    if (lc_x >= -1 && lc_x <= 1 && cell_is(range, num1, "Long")) {
      // The first way takes two clips, the others one, so the action lands in slot 3 or slot 2.
      // The number given to choose must match the length of this list.
      static const std::vector<std::vector<std::uint16_t>> apart = {{281, 282}, {527}, {528}, {529}};
      for (std::uint16_t c : apart[choose(engine, 4)]) Set_Act_Info(engine, c, 1, false, 1);
      Set_Act_Info(engine, std::uint16_t(num1), 1, false, 1);
    } else if ((lc_x >= 2 || lc_x <= -2) && cell_is(range, num1, "Short")) {
      static const std::uint16_t approach[] = {120, 524, 525, 526, 634, 643};
      Set_Act_Info(engine, approach[choose(engine, 6)], 1, false, 1);
      Set_Act_Info(engine, std::uint16_t(num1), 1, false, 1);
    }
  }

  // Stage 2: what follows the chosen clip. The chosen clip takes a new slot only when stage 1
  // put nothing; otherwise it rewrites the slot stage 1 gave it.
  const std::int8_t p = press.count < 2 ? 1 : 0;
  // Stage 1 leaves count at 0 or at 2 and more. Pressing 1 with nothing in front gives slot 1 = 1
  // and slot 2 = 336. With 524 in front, 1 is already in slot 2, p is 0, and 336 goes to slot 3.
  // The reaction gets the opposite side.
  if (int re = reaction_of(num1); re >= 0) {
    Set_Act_Info(engine, std::uint16_t(num1), p, false, 1);
    Set_Act_Info(engine, std::uint16_t(re), 1, false, -1);
  } else if (num1 == 288) {
    // Row 286 takes the place of the chosen clip, which moves one slot on. After the two-clip
    // distance change this fills slots 3 to 6, the longest run Act_Change makes.
    Set_Act_Info(engine, 286, p, false, 1);
    Set_Act_Info(engine, 288, 1, false, 1);
    Set_Act_Info(engine, 289, 1, false, -1);
    Set_Act_Info(engine, 287, 1, false, 1);
  } else if (is_sequence_start(num1)) {
    Set_Act_Info(engine, std::uint16_t(num1), p, false, 1);
    Set_Act_Info(engine, std::uint16_t(num1 + 1), 1, false, 1);
    Set_Act_Info(engine, std::uint16_t(num1 + 2), 1, false, 1);
  }

  // Stage 3: a generic defence or avoid becomes the answer made for the last attack, played by
  // the figure that did not play the last frame.
  if (N >= 1 && cell_is(range, num1, "Long")) {
    // N is at least 1 here, so there is a last frame. After clip 1, a "Defense" press gives 335
    // and an "Avo" press 334. With count still 0 the answer is written to slot 1, over the generic
    // clip; without an answer the generic clip stays.
    int last = movie[N - 1].clip;
    const auto& kind = Videoclips::video_acttype_arr;
    if (cell_is(kind, num1, "Defense"))
      if (int d = defence_for(last); d >= 0) Set_Act_Info(engine, std::uint16_t(d), 1, true, -1);
    if (cell_is(kind, num1, "Avo"))
      if (int a = avoid_for(last); a >= 0) Set_Act_Info(engine, std::uint16_t(a), 1, true, -1);
  }
}

void ActBt::Set_Act_Piece(scene::Engine& engine) {
  PendingPress& press = PendingPress::of(engine);
  Movie& movie = Movie::of(engine);
  scene::Object* tmpl = engine.find("MovPre");
  bool added = false;
  // The free places are checked before each frame, so a press that no longer fits whole is cut
  // short: with two places left, a run of four adds its first two.
  for (int i = 1; i <= press.count && FrameStrip::of(engine).free_places != 0; ++i) {
    std::uint16_t c = press.clips[i];
    std::int8_t v = press.sides[i];
    std::string label = clip_label(engine, c);

    // Has to come before the frame is filled: the frame stores the positions and stage offset that
    // hold after its own clip has moved the figures.
    Check_Act_Position2(engine, c);
    Frame frame;
    frame.clip = c;
    frame.side = v;
    frame.label = label;
    frame.stage_offset = Videoclips::Sc_X;
    frame.left_x = FigurePositions::of(engine).left_x;
    frame.left_y = FigurePositions::of(engine).left_y;
    frame.right_x = FigurePositions::of(engine).right_x;
    frame.right_y = FigurePositions::of(engine).right_y;
    movie.append(std::move(frame));
    // Taken after the append, so it is the index of the new frame, and the button is made with
    // that number.
    FrameStrip::of(engine).current = std::uint16_t(movie.size() - 1);

    scene::Color tint = v == -1 ? scene::Color{221, 221, 221, 255} : scene::Color{255, 255, 255, 255};
    scene::Object* b = make_frame_button(engine, tmpl, FrameStrip::of(engine).current, c, v, label, tint);
    if (b) b->set_name("movs" + std::to_string(FrameStrip::of(engine).button_count));
    // The list keeps its place for the frame even without a button, so it stays parallel.
    FrameStrip::of(engine).buttons.resize(std::size_t(FrameStrip::of(engine).button_count) + 1);
    // button_count is still the old count here, which is the index of the new place; it goes up
    // only afterwards.
    FrameStrip::of(engine).buttons[FrameStrip::of(engine).button_count] = b;
    FrameStrip::of(engine).button_count += 1;
    FrameStrip::of(engine).free_places -= 1;
    added = true;
  }
  // One layout for the whole press, after the last button is in the list.
  if (added) layout_strip(engine, true);
}

void ActBt::Open_Input_Text(scene::Engine& engine, int Video_num) {
  // Only rows of kind "Input_Text" take a typed text; for the rest the call does nothing.
  if (!cell_is(Videoclips::video_acttype_arr, Video_num, "Input_Text")) return;
  scene::Object* win = engine.find("InputFWin");
  if (!win) {
    engine.log().write("ActBt: no \"InputFWin\" to type the speech text in");
    return;
  }
  win->set_local_position({0, 0, win->local_position().z});
  // The window opens ready to type in.
  if (scene::Object* field = win->find("InputField")) engine.ui().focus(*field);
}

// The shifts are applied for press.side, the side of the press, not for the side stored in the
// slot. A reaction with slot side -1 thus still moves the figures as seen from the acting side.
void ActBt::Check_Act_Position2(scene::Engine& engine, int num1) {
  PendingPress& press = PendingPress::of(engine);
  FigurePositions& at = FigurePositions::of(engine);
  const std::int8_t s = press.side;
  const std::int8_t ax = shift(Videoclips::video_My_x_arr, num1), ay = shift(Videoclips::video_My_y_arr, num1);
  const std::int8_t tx = shift(Videoclips::video_Tgt_x_arr, num1), ty = shift(Videoclips::video_Tgt_y_arr, num1);
  auto add = [](std::int8_t& v, int d) { v = std::int8_t(std::uint8_t(v + d)); };  // 8-bit wrap
  // For side 1 the left figure acts and takes the My shifts, the right one the Tgt shifts. For
  // side -1 the roles swap and x is mirrored, while y keeps its sign: My x 1 and Tgt x 2 move the
  // right figure by -1 and the left one by -2.
  if (s == 1) {
    add(at.left_x, ax);
    add(at.left_y, ay);
    add(at.right_x, tx);
    add(at.right_y, ty);
  } else if (s == -1) {
    add(at.left_x, -tx);
    add(at.left_y, ty);
    add(at.right_x, -ax);
    add(at.right_y, ay);
  }
  // Either figure passing its outer limit puts both back to the widest stand: left -2 and right 2,
  // stepped to left -3, become -2 and 2 again.
  if (at.right_x >= 3 || at.left_x <= -3) {
    at.right_x = 2;
    at.left_x = -2;
  }
  const int lx = at.left_x, rx = at.right_x;
  std::int8_t& sc = Videoclips::Sc_X;
  // Sc_X is process-wide and keeps its earlier value when no case matches, for example left -1
  // with right 1. For 0 and 1, or -1 and 0, the side decides: left 0, right 1 gives 1 for side -1
  // and 0 for side 1.
  if (lx == 2 || lx == -2 || rx == 2 || rx == -2) sc = 0;
  else if (lx == 0 && rx == 0) sc = 0;
  else if (lx == 0 && rx == 1) { if (s == -1) sc = 1; else if (s == 1) sc = 0; }
  else if (lx == -1 && rx == 0) { if (s == 1) sc = -1; else if (s == -1) sc = 0; }
  else if (lx == 1 && rx == 1) sc = 1;
  else if (lx == -1 && rx == -1) sc = -1;
  // Comes last so that it overrides the value worked out from the positions.
  if (cell_is(Videoclips::video_range_arr, num1, "Other") || cell_is(Videoclips::video_range_arr, num1, "Text")) sc = 0;
}

}  // namespace vantorel::editor
