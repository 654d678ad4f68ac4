#pragma once
// The editor's settings that are still process-wide (docs/layers.md says which and why); the
// movie and the editor's views of it are the engine's (editor/movie.h, frame_strip.h,
// figure_positions.h, palette.h, pending_press.h). The component itself runs the editor's
// start-up.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene/component.h"
#include "scene/geometry.h"
#include "scene/object.h"

namespace vantorel::catalogue {
class Videoclips;
}

namespace vantorel::editor {

class SelectBt : public scene::Component {
 public:
  static constexpr const char* kType = "SelectBt";

  // ---- editor-wide settings
  static scene::Vec2 Instant_Pos;       // shown in the dump; nothing sets it
  static std::uint16_t TexWidth_Num;    // player render-target size: 320x180, 640x360, 1280x720
  static std::uint16_t TexHeight_Num;
  static std::uint8_t Bg_img_Num;       // background image 0 (none) .. 6
  static std::optional<std::string> BgmFile;  // the user's own music file, played instead of the movie's track

  // ---- instance fields
  scene::ObjectRef Movs, Canv, selectedObj, P_Click_Manager;
  bool ActBts1_Flg = false;

  void on_start() override;
  void on_update() override;

  // Builds the four palette tabs into the scene's "ActBts1" and keeps it as "ActBts1_A" (once per
  // engine: editor/palette.h).
  void build_palette();

  // Class set-up values (a fresh process).
  static void reset();
};

}  // namespace vantorel::editor
