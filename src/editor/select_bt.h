#pragma once
// The editor's process-wide settings. They live in static fields so they survive the change to
// the player scene and back (the movie and its frame buttons are the engine's: editor/movie.h,
// editor/frame_strip.h). The component itself runs the editor's start-up.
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

  // ---- the frame buttons: element i belongs to frame i
  static std::vector<scene::ObjectRef> DeleteMovs;              // frame buttons in timeline order
  static std::uint16_t movnum;                                  // number of frame buttons

  // ---- editor-wide settings and bookkeeping
  static scene::Vec2 Instant_Pos;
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
