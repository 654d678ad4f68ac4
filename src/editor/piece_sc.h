#pragma once
// The data of one frame button in the timeline strip: which frame it stands for.
#include <cstdint>

#include "scene/component.h"

namespace vantorel::editor {

class PieceSc : public scene::Component {
 public:
  static constexpr const char* kType = "PieceSc";

  std::uint16_t video_Cut_Num = 0;     // index in the timeline
  std::uint16_t video_Clip_Num = 0;    // clip number
  std::int8_t video_Clip_LR_Num = 1;   // side value

  std::uint16_t get_video_Cut_Num() const { return video_Cut_Num; }
  void set_video_Cut_Num(std::uint16_t v) { video_Cut_Num = v; }
  std::uint16_t get_video_Clip_Num() const { return video_Clip_Num; }
  void set_video_Clip_Num(std::uint16_t v) { video_Clip_Num = v; }
  std::int8_t get_video_Clip_LR_Num() const { return video_Clip_LR_Num; }
  void set_video_Clip_LR_Num(std::int8_t v) { video_Clip_LR_Num = v; }
};

}  // namespace vantorel::editor
