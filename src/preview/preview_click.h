#pragma once
// The frame preview: a frame button's press opens a looping full-canvas view of that frame with
// a banner at the top; pressing the view closes it and makes that frame the current one.
#include <cstdint>

#include "scene/component.h"
#include "scene/object.h"
#include "scene/texture.h"

namespace vantorel::scene {
class ComponentRegistry;
class VideoPlayer;
}

namespace vantorel::preview {

class PreviewClick : public scene::Component {
 public:
  static constexpr const char* kType = "PreviewClick";
  static constexpr int kTargetWidth = 320, kTargetHeight = 180;

  void Preview_Click();
  void Inpt_Txt_Show(std::uint16_t VideoClip_Num, std::uint16_t Video_Cut_Num);
  // Bound to the preview's own button.
  void Preview_Close();

  std::uint16_t open_cut() const { return Video_Cut_Num; }
  // Whether this frame's full-size view is on screen.
  bool is_open() const { return open_; }

 private:
  void PrepareCompleted(scene::VideoPlayer& vp);
  void ErrorReceived(scene::VideoPlayer& vp, const std::string& message);
  void Lines_LR(int clip_num);
  void drop_player();

  std::uint16_t Video_Cut_Num = 0;
  scene::ObjectRef Preview_G;
  scene::ComponentRef<scene::VideoPlayer> videoPlayer;
  scene::RenderTargetPtr target_;
  int prepare_sub_ = 0, error_sub_ = 0, close_sub_ = 0;
  bool open_ = false;
};

// The frame whose full-size view is open, or null.
PreviewClick* open_preview(scene::Engine& engine);
// With a full-size view open: shows the frame `delta` places on instead (the first and the last
// frame stay where they are). False when no view is open.
bool step_preview(scene::Engine& engine, int delta);
// With a full-size view open: removes the frame it shows as "Delete one" does and shows the one
// that takes its place (the last, when it was the last; none when the timeline is empty). False
// when no view is open.
bool delete_previewed_frame(scene::Engine& engine);

}  // namespace vantorel::preview
