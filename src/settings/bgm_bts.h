#pragma once
// The music window: ten option buttons (no music, pieces 0..8) and the highlight of the choice,
// and the user's own music: an audio file dropped on the window replaces the chosen piece until
// a piece (or "built-in tracks") is chosen again.
#include <string>

#include "scene/component.h"

namespace vantorel::scene {
class ComponentRegistry;
}

namespace vantorel::settings {

class BgmBts : public scene::Component {
 public:
  static constexpr const char* kType = "BgmBts";
  bool WinFlg = false;

  void on_start() override;
  void on_destroyed() override;

  void BgmWin_Click();
  void BgmClick(int num);
  void Close();
  // A piece button of the window: back to the built-in tracks, with piece `num`.
  void Track_Click(int num);
  // Back to the built-in tracks with the piece chosen before.
  void Music_File_Off();
  // Takes `path` as the movie's music when it decodes (opening the window to show it); otherwise
  // a notice says why not and the choice stays.
  void Music_File_Dropped(const std::string& path);

 private:
  // The highlight and the own-music line for the current choice.
  void mark_choice();
  int drop_sub_ = 0;
};

}  // namespace vantorel::settings
