#pragma once
// Taking frames out of the timeline: all of them (DelAllBt, with its confirmation window
// "DeleteWin"), the current one or the last one (DelOneBt). Every deletion keeps the parallel
// arrays and the frame buttons together and renumbers the buttons.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene/component.h"
#include "scene/object.h"

namespace vantorel::editor {

class DelAllBt : public scene::Component {
 public:
  static constexpr const char* kType = "DelAllBt";
  void DeleteWinOpen();
  void DeleteWinClose();
  void DeleteClick();
  // What DeleteClick does, for callers that have no DelAllBt at hand.
  static void delete_all(scene::Engine& engine);
};

class DelOneBt : public scene::Component {
 public:
  static constexpr const char* kType = "DelOneBt";
  void DeleteOneClick2();  // the current frame
  void DeleteOneClick();   // the last frame

  // Removes element `Video_Cut_Num` by moving the later ones forward; the length stays (the
  // caller shrinks the array afterwards). Out of range: unchanged.
  static void Del_Piece_Arr(std::vector<scene::ObjectRef>& Change_Arr, std::uint16_t Video_Cut_Num);
  static void Del_Ushort_Arr(std::vector<std::uint16_t>& Change_Arr, std::uint16_t Video_Cut_Num);
  static void Del_Sbyte_Arr(std::vector<std::int8_t>& Change_Arr, std::uint16_t Video_Cut_Num);
  static void Del_String_Arr(std::vector<std::optional<std::string>>& Change_Arr, std::uint16_t Video_Cut_Num);
  static void Set_Piece_VideoCut_Num(scene::Engine& engine);

 private:
  // Steps shared by both deletions once the frame's elements are out: shrink, positions, and
  // the empty-timeline case.
  void shrink_and_settle();
};

}  // namespace vantorel::editor
