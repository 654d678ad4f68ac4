#pragma once
// The action palette (building the four tabs, switching tabs) and adding frames: one press of an
// add button turns into up to six frames (distance change, the action, reactions, sequence
// parts, answers to the last attack), each appended with its stage positions and a frame button.
//
// The palette's ActBt sits on "ActBtsManager"; every action button carries one too, holding its
// catalogue row in `arr_num`, so its add buttons keep working after the scene that built them
// has gone. The frames go into the engine's movie (editor/movie.h).
#include <cstdint>
#include <string>
#include <vector>

#include "scene/component.h"

namespace vantorel::scene {
class ComponentRegistry;
class Engine;
class Object;
}  // namespace vantorel::scene

namespace vantorel::editor {

class ActBt : public scene::Component {
 public:
  static constexpr const char* kType = "ActBt";

  // The catalogue row of an action button (on the palette's buttons only).
  int arr_num = -1;

  // ---- palette
  void ABts_Set(const std::string& Range_Str, const std::string& Cont_Name);
  void ShotActs(int arr_num, const std::string& Range_Str2, const std::string& Cont_Name2);
  void ABts_Active();
  void ActBt_Select(const std::string& Cont_Name3);
  // Marks the tab button of the tab that is shown (the tab buttons come with every scene).
  void refresh_tab_marks();

  // ---- adding frames
  void Act_Click(int video_num, std::int8_t lr_num);
  static void Put_arrf(scene::Engine& engine, int num1);
  static void Act_Change(scene::Engine& engine, int num1);
  static void Set_Act_Info(scene::Engine& engine, std::uint16_t Arr_Ele_num1, std::int8_t Index_Plus, bool LR_num_Bef, std::int8_t LR);
  static void Set_Act_Piece(scene::Engine& engine);
  static void Open_Input_Text(scene::Engine& engine, int Video_num);
  static void Check_Act_Position2(scene::Engine& engine, int num1);

  // The reaction played by the target after row `num1`, or -1.
  static int reaction_of(int num1);
  // The answer clips for a generic defence / avoid after the attack `last`, or -1.
  static int defence_for(int last);
  static int avoid_for(int last);
  // The kind order of the palette's tabs.
  static const std::vector<std::string>& kind_order();

};

}  // namespace vantorel::editor
