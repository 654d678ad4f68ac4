#pragma once
// The two resolution buttons: the size of the player's render targets.
#include <cstdint>

#include "scene/component.h"

namespace vantorel::settings {

class VidResBt : public scene::Component {
 public:
  static constexpr const char* kType = "VidResBt";
  bool WinFlg = false;

  void TextureClick(int num);
  void ScBtColor(std::uint8_t num1);
  void ResWin_Click();
  void Close();
};

}  // namespace vantorel::settings
