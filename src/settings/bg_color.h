#pragma once
// The background colour window; the chosen number is shared with the player scene.
#include <cstdint>

#include "scene/color.h"
#include "scene/component.h"

namespace vantorel::settings {

class BgColor : public scene::Component {
 public:
  static constexpr const char* kType = "BgColor";
  static std::int8_t Bgcolor_Num;  // 0 until the first editor start, then 1..8
  bool WinFlg = false;

  void on_start() override;
  void BgColor_Click(int num);
  void BgColorWin_Click();
  void Close();

  // Colour n of the stage table (1..8, -1 transparent); white for anything else.
  static scene::Color table_color(int n);
  static void reset() { Bgcolor_Num = 0; }
};

}  // namespace vantorel::settings
