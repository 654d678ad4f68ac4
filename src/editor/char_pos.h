#pragma once
// The two figures' grid positions: the current ones, from which the next added frame continues,
// and one recorded set per frame (parallel to the timeline arrays of SelectBt).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene/component.h"

namespace vantorel::editor {

class CharPos : public scene::Component {
 public:
  static constexpr const char* kType = "CharPos";

  static std::int8_t Lc_X, Lc_Y, Rc_X, Rc_Y;
  static std::int8_t My_X, My_Y, Tgt_X, Tgt_Y;
  static std::vector<std::int8_t> Lc_X_arr, Lc_Y_arr, Rc_X_arr, Rc_Y_arr;

  // The latest usable position code in `Chack_arr`, or none.
  static std::optional<std::string> Check_Pos_Back(const std::vector<std::optional<std::string>>& Chack_arr);

  static void reset();
};

}  // namespace vantorel::editor
