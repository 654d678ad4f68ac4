#pragma once
// The editor's small preview of the newest frame: plays the last frame's clip once in the fixed
// preview area, mirrored for the right figure and shifted by the frame's stage offset.
#include <cstdint>

#include "scene/component.h"
#include "scene/object.h"
#include "scene/texture.h"

namespace vantorel::scene {
class ComponentRegistry;
class VideoPlayer;
}

namespace vantorel::preview {

class PreviewMain : public scene::Component {
 public:
  static constexpr const char* kType = "PreviewMain";
  static constexpr float kShiftPerStep = 100;
  static constexpr int kTargetWidth = 320, kTargetHeight = 180;

  static scene::ObjectRef Preview_G1, Preview_G2, Preview_G3;

  void on_start() override;
  // Plays the newest frame's clip once, with its sound.
  void VideoPreClick();
  // The same; without its sound when nobody asked for it (the editor comes back).
  void show_newest(bool with_sound);
  void Change_Screen_Pos(scene::Object* VpObj);
  static void Preview_G1_Destroy();
  // The same, bindable by name.
  void Preview_G1_Destroy_Bound() { Preview_G1_Destroy(); }

  static void reset();

 private:
  void Lines_LR(int clip_num);
  int end_sub_ = 0;      // the player's loop-point subscription (one is enough)
  int prepare_sub_ = 0;
  scene::ComponentRef<scene::VideoPlayer> sub_player_;
};

}  // namespace vantorel::preview
