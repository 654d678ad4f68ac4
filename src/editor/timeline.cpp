/*
 * Treats ten separate vectors as one timeline, with element i of each describing frame i. The
 * object holds pointers and owns nothing, so a change made through it lands in the original
 * vectors. Most operations go through each(), which pairs vectors with kInfo by position; the two
 * orders must therefore agree. append() and frame() name the columns one by one and have to follow
 * any change to the table.
 */
#include "editor/timeline.h"

#include <algorithm>
#include <limits>

#include "editor/char_pos.h"
#include "editor/select_bt.h"

namespace vantorel::editor {

// The slot fields are the stored key names: changing one orphans every saved movie.
const std::array<ColumnInfo, Timeline::kColumns> Timeline::kInfo = {{
    {"SelectBt", "Num_Arr", "num", nullptr},
    {"SelectBt", "LR_arr", "lr", nullptr},
    {"SelectBt", "Cname_arr", "name", "0"},
    {"SelectBt", "Input_Text_arr", "text", "0"},
    {"SelectBt", "Chara_Pos_arr", "cpos", nullptr},
    {"SelectBt", "Sc_X_arr", "scx", nullptr},
    {"CharPos", "Lc_X_arr", "lcx", nullptr},
    {"CharPos", "Lc_Y_arr", "lcy", nullptr},
    {"CharPos", "Rc_X_arr", "rcx", nullptr},
    {"CharPos", "Rc_Y_arr", "rcy", nullptr},
}};

Timeline::Timeline(std::vector<std::uint16_t>& num, std::vector<std::int8_t>& lr, Strings& cname, Strings& text,
                   Strings& cpos, std::vector<std::int8_t>& scx, std::vector<std::int8_t>& lcx,
                   std::vector<std::int8_t>& lcy, std::vector<std::int8_t>& rcx, std::vector<std::int8_t>& rcy)
    : num_(&num), lr_(&lr), cname_(&cname), text_(&text), cpos_(&cpos), scx_(&scx), lcx_(&lcx), lcy_(&lcy),
      rcx_(&rcx), rcy_(&rcy) {}

// Ten pointers returned by value: cheap to make at each use, and still a view of the live static
// fields.
Timeline Timeline::editor() {
  return Timeline(SelectBt::Num_Arr, SelectBt::LR_arr, SelectBt::Cname_arr, SelectBt::Input_Text_arr,
                  SelectBt::Chara_Pos_arr, SelectBt::Sc_X_arr, CharPos::Lc_X_arr, CharPos::Lc_Y_arr,
                  CharPos::Rc_X_arr, CharPos::Rc_Y_arr);
}

// Starts at the largest value so that the first column replaces it. Lengths 5, 5 and 4 give 4, the
// number of frames complete in all columns.
std::size_t Timeline::shortest() const {
  std::size_t n = std::numeric_limits<std::size_t>::max();
  each([&n](const ColumnInfo&, auto& v) { n = std::min(n, v.size()); });
  return n;
}

std::size_t Timeline::longest() const {
  std::size_t n = 0;
  each([&n](const ColumnInfo&, auto& v) { n = std::max(n, v.size()); });
  return n;
}

void Timeline::clear() {
  each([](const ColumnInfo&, auto& v) { v.clear(); });
}

void Timeline::clear_columns_of(std::string_view owner) {
  each([owner](const ColumnInfo& info, auto& v) {
    // Compares text, since owner is a string_view.
    if (info.owner == owner) v.clear();
  });
}

void Timeline::resize(std::size_t n) {
  // Growing adds 0 and absent strings, not the defaults of TimelineFrame, where lr is 1 and text
  // is "".
  each([n](const ColumnInfo&, auto& v) { v.resize(n); });
}

void Timeline::pop_back() {
  each([](const ColumnInfo&, auto& v) {
    // Checked per column, because lengths may differ and pop_back() on an empty vector is
    // undefined.
    if (!v.empty()) v.pop_back();
  });
}

void Timeline::shift_down_from(std::size_t i) {
  each([i](const ColumnInfo&, auto& v) {
    if (i >= v.size()) return;
    // With four elements and i = 1, elements 2 and 3 move to places 1 and 2, and place 3 is left
    // over for pop_back().
    for (std::size_t k = i; k + 1 < v.size(); ++k) v[k] = std::move(v[k + 1]);
  });
}

void Timeline::keep(const std::vector<bool>& flags) {
  each([&flags](const ColumnInfo&, auto& v) {
    std::size_t w = 0;
    for (std::size_t k = 0; k < v.size(); ++k)
      if (k < flags.size() && flags[k]) v[w++] = std::move(v[k]);
    v.resize(w);
  });
}

void Timeline::append(const TimelineFrame& f) {
  num_->push_back(f.num);
  lr_->push_back(f.lr);
  cname_->push_back(f.cname);
  text_->push_back(f.text);
  cpos_->push_back(f.cpos);
  scx_->push_back(f.scx);
  lcx_->push_back(f.lcx);
  lcy_->push_back(f.lcy);
  rcx_->push_back(f.rcx);
  rcy_->push_back(f.rcy);
}

TimelineFrame Timeline::frame(std::size_t i) const {
  // at() throws std::out_of_range if a column is too short. The values must stay in the order in
  // which TimelineFrame declares its fields.
  return {num_->at(i),  lr_->at(i),  cname_->at(i), text_->at(i), cpos_->at(i),
          scx_->at(i), lcx_->at(i), lcy_->at(i),   rcx_->at(i),  rcy_->at(i)};
}

}  // namespace vantorel::editor
