#pragma once
// The music window: ten option buttons (no music, pieces 0..8) and the highlight of the choice.
#include "scene/component.h"

namespace vantorel::scene {
class ComponentRegistry;
}

namespace vantorel::settings {

class BgmBts : public scene::Component {
 public:
  static constexpr const char* kType = "BgmBts";
  bool WinFlg = false;

  void BgmWin_Click();
  void BgmClick(int num);
  void Close();
};

}  // namespace vantorel::settings
