#pragma once
// The timeline's ten columns, described once. Element i of every column describes frame i:
// SelectBt keeps six columns and CharPos the four grid positions. Clearing, removing a frame,
// shrinking, repairing, saving, loading and dumping all walk this one table, so a column added
// here is added everywhere.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantorel::editor {

using Strings = std::vector<std::optional<std::string>>;

// What a column is called and how a slot stores it.
struct ColumnInfo {
  const char* owner;       // the component whose field it is ("SelectBt", "CharPos")
  const char* name;        // the field's name, as dumps show it
  const char* slot_field;  // the key part in a save slot: clips_<slot>_<slot_field>_<frame>
  // For string columns: what a frame reads when its key is missing; null reads as absent, and
  // then an empty stored string reads as absent too.
  const char* missing_text;
};

// One frame across all columns.
struct TimelineFrame {
  std::uint16_t num = 0;                 // clip number
  std::int8_t lr = 1;                    // +1 left figure, -1 right
  std::optional<std::string> cname;      // display name when added
  std::optional<std::string> text = "";  // speech text ("" when added)
  std::optional<std::string> cpos;       // position code (absent when added)
  std::int8_t scx = 0;                   // stage offset
  std::int8_t lcx = 0, lcy = 0, rcx = 0, rcy = 0;  // grid positions after the frame
};

// Ten arrays seen as one timeline: the editor's own (SelectBt's and CharPos's static fields), or
// any other ten, such as a slot being read.
class Timeline {
 public:
  using Column = std::variant<std::vector<std::uint16_t>*, std::vector<std::int8_t>*, Strings*>;
  static constexpr std::size_t kColumns = 10;
  static const std::array<ColumnInfo, kColumns> kInfo;

  Timeline(std::vector<std::uint16_t>& num, std::vector<std::int8_t>& lr, Strings& cname, Strings& text, Strings& cpos,
           std::vector<std::int8_t>& scx, std::vector<std::int8_t>& lcx, std::vector<std::int8_t>& lcy,
           std::vector<std::int8_t>& rcx, std::vector<std::int8_t>& rcy);
  // The editor's timeline.
  static Timeline editor();

  // fn(const ColumnInfo&, std::vector<T>&) for each column, in table order.
  template <class Fn>
  void each(Fn&& fn) const {
    const std::array<Column, kColumns> columns{num_, lr_, cname_, text_, cpos_, scx_, lcx_, lcy_, rcx_, rcy_};
    for (std::size_t c = 0; c < kColumns; ++c) std::visit([&](auto* v) { fn(kInfo[c], *v); }, columns[c]);
  }

  std::size_t shortest() const;
  std::size_t longest() const;
  bool even() const { return shortest() == longest(); }
  std::size_t size() const { return shortest(); }

  void clear();
  // Clears the columns that `owner` keeps ("SelectBt" or "CharPos").
  void clear_columns_of(std::string_view owner);
  void resize(std::size_t n);
  void pop_back();
  // Removes frame i by moving the later frames down one; the last element stays until a
  // pop_back (the delete flow shrinks afterwards).
  void shift_down_from(std::size_t i);
  // Keeps the frames whose flag is set.
  void keep(const std::vector<bool>& flags);
  void append(const TimelineFrame& f);
  TimelineFrame frame(std::size_t i) const;

 private:
  std::vector<std::uint16_t>* num_;
  std::vector<std::int8_t>* lr_;
  Strings *cname_, *text_, *cpos_;
  std::vector<std::int8_t> *scx_, *lcx_, *lcy_, *rcx_, *rcy_;
};

}  // namespace vantorel::editor
